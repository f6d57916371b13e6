#pragma once

namespace bh {

/// Registers the enemy registry and the stage gimmicks.
void RegisterStageGimmickComponents();

}  // namespace bh
