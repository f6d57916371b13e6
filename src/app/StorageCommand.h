#pragma once
// `brindlehop storage build --out DIR [--content DIR]` and `brindlehop storage verify DIR`.
namespace bh {
void RegisterStorageCommand();
}  // namespace bh
