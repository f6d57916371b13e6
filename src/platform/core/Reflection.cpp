/*
 * Reads and writes component fields as JSON through tables of FieldInfo, and keeps the registry of
 * component types. A TypeInfo hands its table to the shared loops in `detail`, which match keys to
 * fields and call each field's own loader or dumper. Loading problems are thrown as ContentError
 * with their place in the file; Invoke turns them into a warning instead.
 */
#include "platform/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace bh {

json FloatJson(float v) {
  // JSON has no infinity or NaN, so these are written as null.
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  // to_chars adds no terminator, and strtod below needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

void FieldCodec<Color>::Load(Color& v, const json& j, const LoadContext& c) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) c.Fail("expected [r, g, b, a]");
    v = {detail::ReadFloat(j[0], c.At(0)), detail::ReadFloat(j[1], c.At(1)), detail::ReadFloat(j[2], c.At(2)),
         j.size() == 4 ? detail::ReadFloat(j[3], c.At(3)) : 1.0f};
    return;
  }
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502, and 0. When stoi throws on a pair that
      // is no number, `v` is still untouched and control falls through to the general error at the
      // end.
      auto hex = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
      try {
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
      } catch (...) {
      }
    }
  }
  c.Fail("expected a colour [r, g, b, a] or \"#RRGGBBAA\"");
}

namespace detail {

std::string DumpRefPath(const GameObject* g) { return g ? g->Path() : std::string(); }

float ReadFloat(const json& j, const LoadContext& c) {
  if (!j.is_number()) c.Fail("expected a number");
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    c.Fail("number out of range");
  return static_cast<float>(d);
}

// A ContentError already placed in the file being loaded passes unchanged; one from another file
// is raised anew at `ctx`, the place that named the template.
std::shared_ptr<const Template> LoadTemplateAt(const LoadContext& ctx, const std::string& name) {
  if (!ctx.loadTemplate) ctx.Fail("templates cannot be set here");
  try {
    return ctx.loadTemplate(name);
  } catch (const ContentError& e) {
    // The problem belongs where the name was written; a broken template file says where in it.
    if (e.file == ctx.file) throw;
    // (the two messages of ContentStore::GetTemplate for a name that leads to no file)
    if (e.message.starts_with("unknown template")) ctx.Fail("unknown template \"" + name + "\"");
    if (e.message == "invalid template name") ctx.Fail("invalid template name \"" + name + "\"");
    ctx.Fail("template \"" + name + "\": " + e.what());
  }
}

GameObject* ResolveRefOrFail(const LoadContext& ctx, const std::string& path) {
  // A context without a resolver fails just like a path that leads nowhere, so callers always get
  // a non-null object.
  GameObject* g = ctx.resolve ? ctx.resolve(path) : nullptr;
  if (!g) ctx.Fail("reference \"" + path + "\" does not resolve");
  return g;
}

// Walks the JSON keys, not the table, so fields left out keep their present values. nlohmann's
// json holds keys sorted, so setters run in that order and not as written in the file. Fields set
// before a failing one stay set.
void LoadFields(const std::vector<FieldInfo>& fields, void* obj, const json& j, const LoadContext& c,
                std::string_view owner) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = nullptr;
    for (auto& fi : fields)
      if (fi.name == it.key()) {
        f = &fi;
        break;
      }
    if (!f) c.At(it.key()).Fail("unknown field \"" + it.key() + "\" of " + std::string(owner));
    f->load(obj, it.value(), c.At(it.key()));
  }
}

json DumpFields(const std::vector<FieldInfo>& fields, const void* obj) {
  json out = json::object();
  for (auto& f : fields) out[f.name] = f.dump(obj);
  return out;
}

}  // namespace detail

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

void TypeInfo::LoadFields(Component& c, const json& j, const LoadContext& ctx) const {
  if (!j.is_object()) ctx.Fail("expected an object of fields");
  // The loaders cast this pointer back to Component before going down to the real type, so it must
  // be made from a Component pointer.
  detail::LoadFields(fields, static_cast<void*>(&c), j, ctx, name);
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// Also false for an argument that does not convert, which is found before the operation runs.
bool TypeInfo::Invoke(Component& c, std::string_view op, const json& arg) const {
  const OperationInfo* o = FindOperation(op);
  if (!o) {
    Log::Warning(name + " has no operation \"" + std::string(op) + "\"");
    return false;
  }
  try {
    o->call(c, arg);
  } catch (const ContentError& e) {
    Log::Warning(name + "." + std::string(op) + ": bad argument: " + e.what());
    return false;
  }
  return true;
}

json TypeInfo::DumpFields(const Component& c) const { return detail::DumpFields(fields, static_cast<const void*>(&c)); }

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
  auto [it, inserted] = byName_.try_emplace(info->name, nullptr);
  if (!inserted) {
    // Registering twice (tests that call a registration function again) keeps the first.
    return *it->second;
  }
  it->second = std::move(info);
  // byName_ owns the description; byType_ only points to it. A C++ type registered under two names
  // is found by type as the later one.
  byType_[it->second->type] = it->second.get();
  return *it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
  const TypeInfo* t = Find(name);
  if (!t) return nullptr;
  auto c = t->create();
  // Ties the component to its description, which stays at one address because the registry never
  // removes entries.
  c->type_ = t;
  return c;
}

// Sorted by name, as the map is, whatever the order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : byName_) v.push_back(t.get());
  return v;
}

}  // namespace bh
