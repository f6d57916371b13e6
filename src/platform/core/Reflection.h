#pragma once
// One description per component type of its configurable fields: it serves scene loading,
// animation property tracks and debug dumps. Field codecs are chosen by the C++ type.
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/LinkPass.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace bh {

using json = nlohmann::json;
class Template;

/// A template named by its content path ("enemies/walker" = content/templates/enemies/walker.json).
struct TemplateRef {
  std::string name;
  std::shared_ptr<const Template> tmpl;  ///< resolved at load
  [[nodiscard]] bool empty() const noexcept { return !tmpl; }
  bool operator==(const TemplateRef& o) const { return name == o.name; }
};

/// A resource path (sprite, clip, animation controller, material); "" for none.
struct AssetRef {
  std::string path;
  [[nodiscard]] bool empty() const noexcept { return path.empty(); }
  bool operator==(const AssetRef&) const = default;
};

/// What loading needs besides the JSON: where the value stands, and how to find objects.
struct LoadContext {
  std::string file;
  std::string pointer;
  World* world = nullptr;
  /// Resolves a reference path within the file being loaded; nullptr when absent.
  std::function<GameObject*(std::string_view)> resolve;
  /// Reference fix-ups, run once the whole file is built.
  std::vector<std::function<void()>>* deferred = nullptr;
  /// Loads a template by name (throws ContentError when it does not exist or is malformed).
  std::function<std::shared_ptr<const Template>(const std::string&)> loadTemplate;
  /// Checks that run once the file is built (assets, bindings); none when null.
  LinkPass* links = nullptr;

  [[noreturn]] void Fail(const std::string& msg) const { throw ContentError(file, pointer.empty() ? "/" : pointer, msg); }
  [[nodiscard]] LoadContext At(std::string_view key) const {
    LoadContext c = *this;
    c.pointer += "/";
    c.pointer += key;
    return c;
  }
  [[nodiscard]] LoadContext At(std::size_t index) const { return At(std::to_string(index)); }
};

/// The names of an enumeration's values, for files that spell them out.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};
#define BH_ENUM_NAMES(E, ...)                                        \
  template <>                                                         \
  struct bh::EnumNames<E> {                                           \
    static constexpr bool defined = true;                             \
    static const std::vector<std::pair<E, const char*>>& Get() {      \
      static const std::vector<std::pair<E, const char*>> v{__VA_ARGS__}; \
      return v;                                                       \
    }                                                                 \
  }

template <class T> struct StructBuilder;

namespace detail {
template <class T, class = void> struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<StructBuilder<T>&>()))>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
std::string DumpRefPath(const GameObject* g);
GameObject* ResolveRefOrFail(const LoadContext& ctx, const std::string& path);
/// A template named by a field, with a problem named at the field's place.
std::shared_ptr<const Template> LoadTemplateAt(const LoadContext& ctx, const std::string& name);
/// A JSON number as a float; out of the float range is an error.
float ReadFloat(const json& j, const LoadContext& c);
/// Whether a JSON integer or integral number fits T exactly.
template <class T>
bool FitsInteger(const json& j) {
  constexpr double HI = static_cast<double>(1ull << (std::numeric_limits<T>::digits - 1)) * 2.0;  // 2^digits
  constexpr double LO = std::numeric_limits<T>::is_signed ? -HI : 0.0;
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    return std::numeric_limits<T>::is_signed ? (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                                v <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                                             : (v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max());
  }
  const double d = j.get<double>();
  return std::isfinite(d) && d == std::trunc(d) && d >= LO && d < HI;
}
}  // namespace detail

/// Encodes and decodes one field type.
template <class T, class = void>
struct FieldCodec;

template <class T>
void LoadValue(T& v, const json& j, const LoadContext& ctx) { FieldCodec<T>::Load(v, j, ctx); }
template <class T>
json DumpValue(const T& v) { return FieldCodec<T>::Dump(v); }

template <>
struct FieldCodec<bool> {
  static void Load(bool& v, const json& j, const LoadContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false");
    v = j.get<bool>();
  }
  static json Dump(bool v) { return v; }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(T& v, const json& j, const LoadContext& c) {
    if (!j.is_number()) c.Fail("expected an integer");
    if (!detail::FitsInteger<T>(j)) {
      if (j.is_number_float() && j.get<double>() != std::trunc(j.get<double>())) c.Fail("expected an integer");
      c.Fail("integer out of range (" + std::to_string(std::numeric_limits<T>::min()) + ".." +
             std::to_string(std::numeric_limits<T>::max()) + ")");
    }
    if (j.is_number_float()) v = static_cast<T>(j.get<double>());
    else v = j.get<T>();
  }
  static json Dump(T v) { return v; }
};
/// A float as the shortest decimal that reads back to it (0.1f dumps as 0.1, not 0.10000000149).
[[nodiscard]] json FloatJson(float v);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(T& v, const json& j, const LoadContext& c) {
    if constexpr (std::is_same_v<T, float>) {
      v = detail::ReadFloat(j, c);
    } else {
      if (!j.is_number()) c.Fail("expected a number");
      v = j.get<T>();
    }
  }
  static json Dump(T v) {
    if constexpr (std::is_same_v<T, float>) return FloatJson(v);
    else return v;
  }
};
template <>
struct FieldCodec<std::string> {
  static void Load(std::string& v, const json& j, const LoadContext& c) {
    if (!j.is_string()) c.Fail("expected a text");
    v = j.get<std::string>();
  }
  static json Dump(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
  static void Load(Vec2& v, const json& j, const LoadContext& c) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) c.Fail("expected [x, y]");
    v = {detail::ReadFloat(j[0], c.At(0)), detail::ReadFloat(j[1], c.At(1))};
  }
  static json Dump(const Vec2& v) { return json::array({FloatJson(v.x), FloatJson(v.y)}); }
};
template <>
struct FieldCodec<Vec3> {
  static void Load(Vec3& v, const json& j, const LoadContext& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 2)) c.Fail("expected [x, y, z]");
    for (auto& e : j)
      if (!e.is_number()) c.Fail("expected [x, y, z]");
    v = {detail::ReadFloat(j[0], c.At(0)), detail::ReadFloat(j[1], c.At(1)),
         j.size() == 3 ? detail::ReadFloat(j[2], c.At(2)) : 0.0f};
  }
  static json Dump(const Vec3& v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
};
template <>
struct FieldCodec<Color> {
  static void Load(Color& v, const json& j, const LoadContext& c);
  static json Dump(const Color& v) { return json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& v, const json& j, const LoadContext& c) {
    if (j.is_number_integer()) {
      using U = std::underlying_type_t<E>;
      if (!detail::FitsInteger<U>(j)) c.Fail("enumeration value out of range");
      const E e = static_cast<E>(j.get<U>());
      if constexpr (EnumNames<E>::defined) {
        bool named = false;
        for (auto& [val, name] : EnumNames<E>::Get()) named = named || val == e;
        if (!named) c.Fail("no value " + std::to_string(j.get<long long>()) + " among " + NameList());
      }
      v = e;
      return;
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        for (auto& [val, name] : EnumNames<E>::Get())
          if (j.get<std::string>() == name) {
            v = val;
            return;
          }
        c.Fail("unknown value \"" + j.get<std::string>() + "\" (one of " + NameList() + ")");
      }
    }
    c.Fail("expected an enumeration value");
  }
  static std::string NameList() {
    std::string out;
    if constexpr (EnumNames<E>::defined)
      for (auto& [val, name] : EnumNames<E>::Get()) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }
  static json Dump(E v) {
    if constexpr (EnumNames<E>::defined) {
      for (auto& [val, name] : EnumNames<E>::Get())
        if (val == v) return name;
    }
    return static_cast<int>(v);
  }
};
template <>
struct FieldCodec<AssetRef> {
  static void Load(AssetRef& v, const json& j, const LoadContext& c) {
    if (j.is_null()) v.path.clear();
    else if (j.is_string()) v.path = j.get<std::string>();
    else c.Fail("expected a resource path");
    if (c.links && !v.path.empty()) c.links->AddAsset(v.path, c);
  }
  static json Dump(const AssetRef& v) { return v.path.empty() ? json(nullptr) : json(v.path); }
};
template <>
struct FieldCodec<TemplateRef> {
  static void Load(TemplateRef& v, const json& j, const LoadContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = {};
      return;
    }
    if (!j.is_string()) c.Fail("expected a template name");
    v.name = j.get<std::string>();
    v.tmpl = detail::LoadTemplateAt(c, v.name);
  }
  static json Dump(const TemplateRef& v) { return v.name.empty() ? json(nullptr) : json(v.name); }
};
template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(Ref<T>& v, const json& j, const LoadContext& c) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    if (!j.is_string()) c.Fail("expected an object path");
    if (!c.deferred) c.Fail("object references cannot be set here");
    std::string path = j.get<std::string>();
    Ref<T>* slot = &v;
    LoadContext cc = c;
    c.deferred->push_back([slot, path, cc] {
      GameObject* g = detail::ResolveRefOrFail(cc, path);
      if constexpr (std::is_same_v<T, GameObject>) {
        slot->Reset(g);
      } else {
        T* comp = g->GetComponent<T>();
        if (!comp) cc.Fail("object \"" + path + "\" has no component of the referenced type");
        slot->Reset(comp);
      }
    });
  }
  static json Dump(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return detail::DumpRefPath(v.get());
    else return detail::DumpRefPath(&v->gameObject());
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(std::vector<T>& v, const json& j, const LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    v.clear();
    v.resize(j.size());  // no reallocation after this: deferred reference fix-ups hold addresses
    for (std::size_t i = 0; i < j.size(); ++i) LoadValue(v[i], j[i], c.At(i));
  }
  static json Dump(const std::vector<T>& v) {
    json a = json::array();
    for (auto& e : v) a.push_back(DumpValue(e));
    return a;
  }
};

/// One reflected field of a component or struct.
struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const json&, const LoadContext&)> load;
  std::function<json(const void* obj)> dump;
};

/// Reflected fields of a plain struct (records inside component lists).
template <class S>
struct StructBuilder {
  std::vector<FieldInfo>* fields;
  template <class F>
  StructBuilder& Field(std::string name, F S::*member) {
    fields->push_back(FieldInfo{
        std::move(name),
        [member](void* o, const json& j, const LoadContext& c) { LoadValue(static_cast<S*>(o)->*member, j, c); },
        [member](const void* o) { return DumpValue(static_cast<const S*>(o)->*member); }});
    return *this;
  }
};

namespace detail {
void LoadFields(const std::vector<FieldInfo>& fields, void* obj, const json& j, const LoadContext& c, std::string_view owner);
json DumpFields(const std::vector<FieldInfo>& fields, const void* obj);
}  // namespace detail

template <class S>
struct FieldCodec<S, std::enable_if_t<detail::HasReflect<S>::value && !std::is_base_of_v<Component, S>>> {
  static const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> f = [] {
      std::vector<FieldInfo> v;
      StructBuilder<S> b{&v};
      S::Reflect(b);
      return v;
    }();
    return f;
  }
  static void Load(S& v, const json& j, const LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
    detail::LoadFields(Fields(), &v, j, c, "record");
    // A record that refers to other things checks them once the file is built.
    if constexpr (requires { S::Link(v, c); })
      if (c.links) c.links->Add([&v, c] { S::Link(v, c); });
  }
  static json Dump(const S& v) { return detail::DumpFields(Fields(), &v); }
};

/// An operation that animation events and UI bindings call by name, with an optional
/// int, float or text argument.
struct OperationInfo {
  std::string name;
  std::function<void(Component&, const json& arg)> call;
};

/// Description of one component type.
class TypeInfo {
 public:
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  [[nodiscard]] const OperationInfo* FindOperation(std::string_view n) const;
  /// Calls an operation by name; false (and a warning) when the type has no such operation.
  bool Invoke(Component& c, std::string_view op, const json& arg = nullptr) const;

  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
  /// Sets fields from a JSON object; unknown field names are content errors.
  void LoadFields(Component& c, const json& j, const LoadContext& ctx) const;
  [[nodiscard]] json DumpFields(const Component& c) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}
  /// A data member of T or of one of its bases (so a derived type can list its base's fields).
  template <class F, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(std::string name, F C::*member) {
    t_.fields.push_back(FieldInfo{
        std::move(name),
        [member](void* o, const json& j, const LoadContext& c) {
          LoadValue(static_cast<C&>(*static_cast<T*>(static_cast<Component*>(o))).*member, j, c);
        },
        [member](const void* o) {
          return DumpValue(static_cast<const C&>(*static_cast<const T*>(static_cast<const Component*>(o))).*member);
        }});
    return *this;
  }
  /// An operation callable by name: void(), void(int), void(float), void(bool) or void(std::string).
  template <class C, class... A>
    requires std::is_base_of_v<C, T> && (sizeof...(A) <= 1)
  TypeBuilder& Operation(std::string name, void (C::*fn)(A...)) {
    t_.operations.push_back(OperationInfo{std::move(name), [fn](Component& c, const json& arg) {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        (void)arg;
        (self.*fn)();
      } else {
        using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        Arg v{};
        if (!arg.is_null()) {
          LoadContext ctx;
          ctx.file = "operation argument";
          LoadValue(v, arg, ctx);
        }
        (self.*fn)(v);
      }
    }});
    return *this;
  }
  /// A field backed by accessors (e.g. an engine property with side effects). `check`
  /// refuses a loaded value with a message (nullptr: the value is fine).
  template <class V>
  TypeBuilder& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set,
                        std::function<const char*(const V&)> check = {}) {
    t_.fields.push_back(FieldInfo{
        std::move(name),
        [get, set, check](void* o, const json& j, const LoadContext& c) {
          T& self = *static_cast<T*>(static_cast<Component*>(o));
          V v = get(self);
          LoadValue(v, j, c);
          if (check)
            if (const char* why = check(v)) c.Fail(why);
          set(self, v);
        },
        [get](const void* o) { return DumpValue(get(*static_cast<const T*>(static_cast<const Component*>(o)))); }});
    return *this;
  }

 private:
  TypeInfo& t_;
};

/// Every registered component type, by name and by C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  /// Registers T under `name`; T::Reflect(TypeBuilder<T>&) is called when it exists.
  template <class T>
  TypeInfo& Add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = std::type_index(typeid(T));
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(*info);
    if constexpr (requires { T::Reflect(b); }) T::Reflect(b);
    return Insert(std::move(info));
  }
  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index t) const;
  [[nodiscard]] std::unique_ptr<Component> Create(std::string_view name) const;
  [[nodiscard]] std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace bh
