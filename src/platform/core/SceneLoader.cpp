// Building is one recursive pass over the file's object entries (and the templates they
// include). References between objects are fixed up once the whole file is built, and the
// link pass then checks what the file refers to. Templates carry their own fix-ups and
// link pass, run when their tree is complete; the includer's run at its own end.
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsLimits.h"

namespace bh {

namespace fs = std::filesystem;

namespace {
// A pose Box2D cannot take (the transform feeds every body under it) is refused here, with
// the place of the axis, rather than clamped later.
void LoadPose(Vec3& v, const json& j, const LoadContext& ctx, std::string (*check)(double)) {
  LoadValue(v, j, ctx);
  // The first bad axis fails. In an array the error points at that element, so a bad y in
  // "position" is reported at index 1; a value in another form has no elements, so the error
  // points at the whole of it.
  for (std::size_t i = 0; i < 3; ++i)
    if (std::string why = check(v[static_cast<int>(i)]); !why.empty()) (j.is_array() ? ctx.At(i) : ctx).Fail(why);
}

// Counts one level of a recursive build; restores it on the way out, errors included.
struct Nesting {
  // Nested template builds share the one counter, so the limit covers a whole chain of includes
  // and not each file alone.
  explicit Nesting(int& d) : depth(d) { ++depth; }
  ~Nesting() { --depth; }
  int& depth;
};

// Keeps a template's name on the stack while its tree is being built, so that BuildTree can see an
// include cycle. The destructor also pops when an error is thrown; a stale name would make the
// next build look like a cycle.
struct Including {
  Including(std::vector<std::string>& s, const std::string& name) : stack(s) { stack.push_back(name); }
  ~Including() { stack.pop_back(); }
  std::vector<std::string>& stack;
};

// Runs the fix-ups in the order they were recorded. A fix-up must not add another to this list,
// since growth would invalidate the loop's iterators.
void RunFixups(std::vector<std::function<void()>>& deferred) {
  for (auto& fn : deferred) fn();
}

// The first problem, or every problem into `out`.
void Report(std::vector<ContentError>&& found, std::vector<ContentError>* out) {
  if (found.empty()) return;
  // Without a list only the first problem gets out, as an exception, so code after a Report call
  // then runs only if nothing was found.
  if (!out) throw found.front();
  for (auto& e : found) out->push_back(std::move(e));
}
}  // namespace

SceneLoader::SceneLoader(World& world, ContentStore& content) : world_(world), content_(content) {}
SceneLoader::~SceneLoader() = default;

// Reads tags.json on first use and keeps the result, so later edits to the file are not seen. The
// member is set only at the end: a malformed file throws, leaves nothing cached and is read again
// on the next call.
const LinkVocabulary& SceneLoader::Vocabulary() {
  if (vocabulary_) return *vocabulary_;
  auto v = std::make_unique<LinkVocabulary>();
  const fs::path file = content_.root() / "tags.json";
  std::error_code ec;
  // The error_code overload does not throw, so a file that is absent or cannot be examined simply
  // gives a vocabulary without tags.
  if (fs::is_regular_file(file, ec)) {
    const nlohmann::json doc = ContentStore::LoadJson(file);
    const std::string shown = content_.Relative(file);
    // The contains test has to come before the [] access, because reading a missing key of a const
    // json is undefined behaviour.
    if (!doc.is_object() || !doc.contains("tags") || !doc["tags"].is_array())
      throw ContentError(shown, "/tags", "expected a list of tag names");
    for (std::size_t i = 0; i < doc["tags"].size(); ++i) {
      const auto& t = doc["tags"][i];
      if (!t.is_string()) throw ContentError(shown, "/tags/" + std::to_string(i), "expected a text");
      v->tags.insert(t.get<std::string>());
    }
    // Tells a list that is present but empty from no list at all.
    v->hasTags = true;
  }
  vocabulary_ = std::move(v);
  return *vocabulary_;
}

SceneLoader::ParsedScene SceneLoader::LoadScene(const fs::path& file) { return ParseScene(file, nullptr); }

// A build error leaves ParseScene before any link problem is stored, so the result holds either
// that one error or the link pass's list. Exceptions of other types pass through to the caller.
std::vector<ContentError> SceneLoader::CheckSceneFile(const fs::path& file, const SceneInspector& inspect) {
  std::vector<ContentError> problems;
  try {
    ParsedScene parsed = ParseScene(file, &problems);
    if (inspect && problems.empty()) {
      // Seen from this world (its screen size) but in no scene: nothing runs, nothing is added.
      std::vector<GameObject*> roots;
      for (auto& r : parsed.roots) {
        r->SetSceneRecursive(nullptr, &world_);
        // The pointers are borrowed: parsed owns the objects and frees them at the end of this
        // block, so inspect must not keep them.
        roots.push_back(r.get());
      }
      inspect(roots);
      for (auto& r : parsed.roots) r->SetSceneRecursive(nullptr, nullptr);
    }
  } catch (const ContentError& e) {
    problems.push_back(e);
  }
  return problems;
}

// Passing a list forces the link pass even for a template that is already in linked_.
std::vector<ContentError> SceneLoader::CheckTemplate(const std::string& name) {
  std::vector<ContentError> problems;
  try {
    (void)BuildTemplateTree(*content_.GetTemplate(name), &problems);
  } catch (const ContentError& e) {
    problems.push_back(e);
  }
  return problems;
}

// Checks the document's shape, builds the roots, runs the fix-ups, then links. Link problems go
// into the list if there is one, and the tree is still returned; shape and build errors throw in
// both modes.
SceneLoader::ParsedScene SceneLoader::ParseScene(const fs::path& file, std::vector<ContentError>* problems) {
  ParsedScene out;
  const std::string shown = content_.Relative(file);
  out.file = file.string();
  nlohmann::json doc = content_.LoadSceneDocument(file);
  if (!doc.is_object()) throw ContentError(shown, "/", "a scene file holds a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "name" && it.key() != "objects" && it.key() != "settings")
      throw ContentError(shown, "/" + it.key(), "unknown key \"" + it.key() + "\"");
  if (!doc.contains("objects") || !doc["objects"].is_array())
    throw ContentError(shown, "/objects", "a scene needs an \"objects\" list");
  // The file name without its extension is the fallback: levels/intro.json gives "intro".
  out.name = file.stem().string();
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) throw ContentError(shown, "/name", "expected a text");
    out.name = doc["name"].get<std::string>();
  }
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) throw ContentError(shown, "/settings", "expected an object");
    out.settings = doc["settings"];
  } else {
    out.settings = nlohmann::json::object();
  }

  std::vector<std::unique_ptr<GameObject>>& roots = out.roots;
  std::vector<std::function<void()>> deferred;
  LinkPass links(world_, Vocabulary());
  LoadContext ctx;
  ctx.file = shown;
  ctx.world = &world_;
  ctx.deferred = &deferred;
  ctx.links = &links;
  ctx.loadTemplate = [this](const std::string& n) { return content_.GetTemplate(n); };
  // Follows the rules of Scene::FindPath before a Scene exists. It sees the root list by
  // reference, so during the build it finds only roots already added; a reference to a later root
  // resolves once the loop is done.
  ctx.resolve = [&roots](std::string_view path) -> GameObject* {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r.get();
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  };
  const auto& objs = doc["objects"];
  for (std::size_t i = 0; i < objs.size(); ++i) {
    LoadContext c = ctx.At("objects").At(i);
    roots.push_back(BuildTree(objs[i], c, "GameObject"));
  }
  RunFixups(deferred);
  LinkedFile linked{shown, false, {}};
  for (auto& r : roots) linked.roots.push_back(r.get());
  Report(links.Run(linked), problems);
  return out;
}

std::unique_ptr<GameObject> SceneLoader::BuildTemplate(const Template& t) { return BuildTemplateTree(t, nullptr); }

// Builds a new tree on each call but, unless a list is passed, links a template only until it has
// once come through without problems. linked_ remembers it by address, not by name.
std::unique_ptr<GameObject> SceneLoader::BuildTemplateTree(const Template& t, std::vector<ContentError>* problems) {
  Including in(including_, t.name());
  std::vector<std::function<void()>> deferred;
  LinkPass links(world_, Vocabulary());
  const bool link = problems || !linked_.count(&t);
  LoadContext ctx;
  ctx.file = t.file();
  ctx.pointer = "/root";
  ctx.world = &world_;
  ctx.deferred = &deferred;
  // With null links ApplyEntry skips AddEntry, so repeat builds save the collecting as well as the
  // pass.
  ctx.links = link ? &links : nullptr;
  ctx.loadTemplate = [this](const std::string& n) { return content_.GetTemplate(n); };
  GameObject* rootPtr = nullptr;
  // rootPtr is captured by reference and stays null until BuildTree returns, so lookups during the
  // build find nothing. Unlike a scene path, a path here starts below the root: "a/b" is b under
  // the root's child a, and "" or "." is the root.
  ctx.resolve = [&rootPtr](std::string_view path) -> GameObject* {
    if (!rootPtr) return nullptr;
    if (path.empty() || path == ".") return rootPtr;
    Transform* tr = rootPtr->transform().Find(path);
    return tr ? &tr->gameObject() : nullptr;
  };
  auto tree = BuildTree(t.root(), ctx, t.name());
  rootPtr = tree.get();
  RunFixups(deferred);
  if (link) {
    Report(links.Run(LinkedFile{t.file(), true, {tree.get()}}), problems);
    if (!problems || problems->empty()) linked_.insert(&t);
  }
  return tree;
}

std::unique_ptr<GameObject> SceneLoader::BuildTree(const nlohmann::json& e, LoadContext& ctx, std::string_view baseName) {
  Nesting level(depth_);
  // An include costs a level of its own: a scene root at level 1 that names a template builds that
  // template's root at level 2 and its children at level 3. Level 128 still passes, 129 fails.
  if (depth_ > MAX_OBJECT_DEPTH) ctx.Fail("objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
  if (!e.is_object()) ctx.Fail("an object entry is a JSON object");
  std::unique_ptr<GameObject> obj;
  const bool fromTemplate = e.contains("template");
  if (fromTemplate) {
    const LoadContext at = ctx.At("template");
    if (!e["template"].is_string()) at.Fail("expected a template name");
    const std::string name = e["template"].get<std::string>();
    // If a includes b and b includes a, the stack holds a, b when a comes up again, and the
    // message reads a -> b -> a. Outer templates that merely lead to the cycle are left out.
    if (std::find(including_.begin(), including_.end(), name) != including_.end()) {
      std::string chain;
      for (auto it = std::find(including_.begin(), including_.end(), name); it != including_.end(); ++it) chain += *it + " -> ";
      at.Fail("template \"" + name + "\" includes itself: " + chain + name);
    }
    // No list is handed down, so a problem inside an included template throws even while the
    // includer's problems are being collected.
    obj = BuildTemplateTree(*detail::LoadTemplateAt(at, name), nullptr);
  } else {
    // The default name drops any folders: template "ui/button" gives an object called "button".
    std::string base(baseName);
    auto slash = base.rfind('/');
    obj = std::make_unique<GameObject>(slash == std::string::npos ? base : base.substr(slash + 1));
  }
  // Comes last so that the entry's own keys override what the template set.
  ApplyEntry(*obj, e, ctx, fromTemplate);
  return obj;
}

// Writes only the keys the entry has, so a template's object keeps its values for the rest.
// BuildTree uses it on a fresh object or a template's root, and it calls itself on template
// children.
void SceneLoader::ApplyEntry(GameObject& built, const nlohmann::json& e, LoadContext& ctx, bool fromTemplate) {
  GameObject* obj = &built;
  if (!e.is_object()) ctx.Fail("an object entry is a JSON object");
  static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                          "scale", "template", "components", "children"};
  for (auto it = e.begin(); it != e.end(); ++it)
    if (!keys.count(it.key())) ctx.At(it.key()).Fail("unknown key \"" + it.key() + "\"");

  std::string s;
  if (e.contains("name")) {
    LoadValue(s, e["name"], ctx.At("name"));
    obj->SetName(s);
  }
  if (e.contains("tag")) {
    LoadValue(s, e["tag"], ctx.At("tag"));
    obj->SetTag(s);
  }
  if (e.contains("layer")) {
    int layer = 0;
    LoadValue(layer, e["layer"], ctx.At("layer"));
    if (layer < 0 || layer > 31) ctx.At("layer").Fail("layer must be 0..31");
    obj->SetLayer(layer);
  }
  if (e.contains("active")) {
    bool a = true;
    LoadValue(a, e["active"], ctx.At("active"));
    obj->active_ = a;
  }
  Vec3 v;
  if (e.contains("position")) {
    LoadPose(v, e["position"], ctx.At("position"), PhysicsLimits::CheckCoordinate);
    obj->transform().SetLocalPosition(v);
  }
  if (e.contains("rotation")) {
    LoadPose(v, e["rotation"], ctx.At("rotation"), PhysicsLimits::CheckDegrees);
    obj->transform().SetLocalEulerAngles(v);
  }
  if (e.contains("scale")) {
    LoadPose(v, e["scale"], ctx.At("scale"), PhysicsLimits::CheckSize);
    obj->transform().SetLocalScale(v);
  }

  if (e.contains("components")) {
    const auto& comps = e["components"];
    LoadContext cl = ctx.At("components");
    if (!comps.is_array()) cl.Fail("expected a list of components");
    std::map<std::string, int> seen;  // n-th entry of a type overrides the n-th component of it
    for (std::size_t i = 0; i < comps.size(); ++i) {
      LoadContext cc = cl.At(i);
      const auto& ce = comps[i];
      if (!ce.is_object()) cc.Fail("a component entry is a JSON object");
      for (auto it = ce.begin(); it != ce.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
          cc.At(it.key()).Fail("unknown key \"" + it.key() + "\"");
      if (!ce.contains("type") || !ce["type"].is_string()) cc.At("type").Fail("a component needs a \"type\"");
      const std::string type = ce["type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::Get().Find(type);
      if (!info) cc.At("type").Fail("unknown component type \"" + type + "\"");
      Component* target = nullptr;
      // Only components of the same type count nth down. With one such component from the
      // template, the first entry has nth 0 and adjusts it; the second has nth 1, finds no match
      // and attaches a new one.
      int nth = seen[type]++;
      for (auto& existing : obj->components_)
        if (existing->typeInfo() == info && nth-- == 0) {
          target = existing.get();
          break;
        }
      if (!target) {
        auto c = info->create();
        // Set before the attach, so the component already carries its type when AttachComponent
        // receives it.
        c->type_ = info;
        target = &obj->AttachComponent(std::move(c));
      }
      if (ce.contains("enabled")) {
        bool en = true;
        LoadValue(en, ce["enabled"], cc.At("enabled"));
        target->enabled_ = en;
      }
      if (ce.contains("fields")) info->LoadFields(*target, ce["fields"], cc.At("fields"));
    }
  }

  if (e.contains("children")) {
    const auto& ch = e["children"];
    LoadContext cl = ctx.At("children");
    if (!ch.is_array()) cl.Fail("expected a list of objects");
    // Counted before the loop, so children appended by earlier entries are not candidates for
    // adjusting. For a fresh object it is 0 and every entry appends.
    const std::size_t templateChildren = fromTemplate ? obj->children_.size() : 0;
    for (std::size_t i = 0; i < ch.size(); ++i) {
      LoadContext c = cl.At(i);
      // An entry named like a child the template brought (and naming no template of its own)
      // adjusts that child, so a scene can tune a shared template's pieces; others append.
      if (templateChildren && ch[i].is_object() && ch[i].contains("name") && ch[i]["name"].is_string() &&
          !ch[i].contains("template")) {
        const std::string childName = ch[i]["name"].get<std::string>();
        GameObject* existing = nullptr;
        // The first child of that name wins, so two entries with the same name both adjust it, the
        // later one on top.
        for (std::size_t k = 0; k < templateChildren && !existing; ++k)
          if (obj->children_[k]->name() == childName) existing = obj->children_[k].get();
        if (existing) {
          // This path goes round BuildTree, which would otherwise count the level.
          Nesting level(depth_);
          if (depth_ > MAX_OBJECT_DEPTH)
            c.Fail("objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
          // Passing true lets deeper entries adjust this child's own children in the same way.
          ApplyEntry(*existing, ch[i], c, true);
          continue;
        }
      }
      auto child = BuildTree(ch[i], c, "GameObject");
      // Both directions of the link are written by hand here, and child is null after the move, so
      // parent_ has to be set first.
      child->parent_ = obj;
      GameObject::InvalidatePaths();
      obj->children_.push_back(std::move(child));
    }
  }
  // Children have been through their own ApplyEntry by now, so their entries are added before
  // their parent's.
  if (ctx.links) ctx.links->AddEntry(*obj, e, ctx);
}

}  // namespace bh
