#include "output/census_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <string_view>

#include "attrib/attrib_store.h"
#include "output/record_json.h"
#include "scene/byte_text.h"
#include "scene/json_fault.h"
#include "scene/scene_file.h"

namespace kitroll {

namespace {

// Each option under its name in the record, with the flag that changes it from its default.
struct Option {
  const char* name;
  const char* flag;
  bool byDefault;
  bool CensusSettings::*member;
};

constexpr Option kOptions[] = {
    {"explodeGroups", "--no-explode", true, &CensusSettings::explodeGroups},
    {"showSubgroups", "--no-subgroups", true, &CensusSettings::showSubgroups},
    {"ignoreAttributes", "--ignore-attributes", false, &CensusSettings::ignoreAttributes},
    {"split", "--split", false, &CensusSettings::split},
    {"flat", "--flat", false, &CensusSettings::flat},
};

Json NodeJson(INode* node, int level, const AttribTable& attribs) {
  Json item;
  item["name"] = minihost::BytesToUtf8(node->GetName());
  if (level > 0) item["level"] = level;
  if (node->IsGroupHead()) item["group"] = true;
  Json texts = Json::array();
  bool any = false;
  for (const AttribDef& def : attribs) {
    const std::optional<std::string_view> text = ViewAttribText(node, def.id);
    any = any || text.has_value();
    texts.push_back(text ? Json(minihost::BytesToUtf8(std::string(*text))) : Json(nullptr));
  }
  if (any) item["texts"] = std::move(texts);
  return item;
}

// The selection as the collector reads it, in depth-first order: each node that it may count
// at top level, with the members of each group head after it one level down, through nested
// groups. A flat list, so that deep nesting costs neither indentation nor stack.
Json NodesJson(const std::vector<INode*>& selection, const AttribTable& attribs) {
  Json nodes = Json::array();
  struct Open {
    INode* head;
    int next;
  };
  std::vector<Open> open;
  for (INode* node : selection) {
    // A member selected with its group is counted through its head only.
    if (node == nullptr || node->IsGroupMember()) continue;
    nodes.push_back(NodeJson(node, 0, attribs));
    if (node->IsGroupHead()) open.push_back(Open{node, 0});
    while (!open.empty()) {
      Open& at = open.back();
      if (at.next >= at.head->NumberOfChildren()) {
        open.pop_back();
        continue;
      }
      INode* child = at.head->GetChildNode(at.next++);
      if (child == nullptr) continue;
      nodes.push_back(NodeJson(child, static_cast<int>(open.size()), attribs));
      if (child->IsGroupHead()) open.push_back(Open{child, 0});
    }
  }
  return nodes;
}

// The host's text that a record's string holds, one byte per character.
bool Bytes(const Json& value, std::string& bytes) {
  char32_t codePoint = 0;
  return value.is_string() && minihost::Utf8ToBytes(value.get_ref<const std::string&>(), bytes,
                                                    codePoint) == std::string::npos;
}

// Reads a record into scenes, stopping at the first fault with where it is and what.
class RecordReader {
 public:
  explicit RecordReader(ReadRecord& out) : out_(out) {}

  const std::string& Fault() const { return fault_; }

  bool Read(const Json& census) {
    if (!Members(census, "census", {"options", "attributes", "inputs"})) return false;
    return Options(census["options"]) && Attributes(census["attributes"]) &&
           Inputs(census["inputs"]);
  }

 private:
  using Names = std::initializer_list<std::string_view>;

  bool Fail(const std::string& where, const std::string& what) {
    fault_ = where + ": " + what;
    return false;
  }

  // An object holding all of `required`, any of `optional` and nothing else.
  bool Members(const Json& value, const std::string& where, Names required, Names optional = {}) {
    if (!value.is_object()) return Fail(where, "expected an object");
    const auto among = [](Names names, const std::string& key) {
      return std::find(names.begin(), names.end(), key) != names.end();
    };
    for (const auto& member : value.items()) {
      if (!among(required, member.key()) && !among(optional, member.key()))
        return Fail(where + "." + member.key(), "unknown member");
    }
    for (std::string_view name : required)
      if (!value.contains(name)) return Fail(where + "." + std::string(name), "missing");
    return true;
  }

  bool Options(const Json& options) {
    const std::string where = "census.options";
    if (!options.is_object()) return Fail(where, "expected an object");
    for (const auto& member : options.items()) {
      if (std::none_of(std::begin(kOptions), std::end(kOptions),
                       [&](const Option& option) { return member.key() == option.name; }))
        return Fail(where + "." + member.key(), "unknown member");
    }
    for (const Option& option : kOptions) {
      if (!options.contains(option.name)) return Fail(where + "." + option.name, "missing");
      const Json& value = options[option.name];
      if (!value.is_boolean()) return Fail(where + "." + option.name, "expected true or false");
      out_.settings.*option.member = value.get<bool>();
    }
    return true;
  }

  bool Attributes(const Json& attributes) {
    if (!attributes.is_array()) return Fail("census.attributes", "expected an array");
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      const std::string where = "census.attributes[" + std::to_string(i) + "]";
      const Json& item = attributes[i];
      if (!Members(item, where, {"id", "name"})) return false;
      const Json& id = item["id"];
      if (!id.is_number_integer() || id.get<std::int64_t>() < INT32_MIN ||
          id.get<std::int64_t>() > INT32_MAX)
        return Fail(where + ".id", "must be a signed 32-bit integer");
      AttribDef def{{}, static_cast<std::int32_t>(id.get<std::int64_t>())};
      if (!Bytes(item["name"], def.name))
        return Fail(where + ".name", "expected a string of characters U+0000..U+00FF");
      out_.settings.attribs.push_back(std::move(def));
    }
    return true;
  }

  bool Inputs(const Json& inputs) {
    if (!inputs.is_array()) return Fail("census.inputs", "expected an array");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      where_ = "census.inputs[" + std::to_string(i) + "]";
      const Json& item = inputs[i];
      if (!Members(item, where_, {"path", "nodes"})) return false;
      ReadInput input;
      if (!Bytes(item["path"], input.path) || input.path.empty())
        return Fail(where_ + ".path", "expected a path of characters U+0000..U+00FF");
      if (!Nodes(item["nodes"], input.scene)) return false;
      out_.inputs.push_back(std::move(input));
    }
    return true;
  }

  // The input's nodes into `scene`: each after its group head, one level below it.
  bool Nodes(const Json& nodes, minihost::Scene& scene) {
    if (!nodes.is_array()) return Fail(where_ + ".nodes", "expected an array");
    // The latest node of each level so far: the heads of the next level's nodes.
    std::vector<minihost::SceneNode*> latest;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      node_ = i;
      const Json& item = nodes[i];
      int level = 0;
      if (!Node(item, level)) return false;
      if (static_cast<std::size_t>(level) > latest.size())
        return Fail(NodePath() + ".level", "more than one below the node before");
      minihost::SceneNode* parent = level == 0 ? nullptr : latest[level - 1];
      if (parent != nullptr && !parent->GroupHead())
        return Fail(NodePath() + ".level", "below a node that is no group");
      latest.resize(level);
      latest.push_back(Make(item, scene, parent));
    }
    return true;
  }

  // Checks a node and reads its level.
  bool Node(const Json& item, int& level) {
    if (!Members(item, NodePath(), {"name"}, {"level", "group", "texts"})) return false;
    if (!Bytes(item["name"], name_))
      return Fail(NodePath() + ".name", "expected a string of characters U+0000..U+00FF");
    // The host hands names out NUL-terminated; an empty one or an inner NUL is no name.
    if (name_.empty() || name_.find('\0') != std::string::npos)
      return Fail(NodePath() + ".name", "must not be empty or hold U+0000");
    if (item.contains("level")) {
      const Json& value = item["level"];
      if (!value.is_number_unsigned() || value.get<std::uint64_t>() < 1 ||
          value.get<std::uint64_t>() >= static_cast<std::uint64_t>(minihost::kMaxSceneDepth))
        return Fail(NodePath() + ".level",
                    "must be a level from 1 to " + std::to_string(minihost::kMaxSceneDepth - 1));
      level = static_cast<int>(value.get<std::uint64_t>());
    }
    if (item.contains("group") && !item["group"].is_boolean())
      return Fail(NodePath() + ".group", "expected true or false");
    texts_.clear();
    return !item.contains("texts") || Texts(item["texts"], texts_);
  }

  minihost::SceneNode* Make(const Json& item, minihost::Scene& scene, minihost::SceneNode* parent) {
    minihost::SceneNode* node = scene.AddNode(std::move(name_), parent);
    node->SetGroupHead(item.contains("group") && item["group"].get<bool>());
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (!texts_[i]) continue;
      const std::string& text = *texts_[i];
      auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
      if (data == nullptr) throw std::bad_alloc();
      std::memcpy(data, text.c_str(), text.size() + 1);
      PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1),
                    out_.settings.attribs[i].id);
    }
    return node;
  }

  bool Texts(const Json& value, std::vector<std::optional<std::string>>& texts) {
    const std::string where = NodePath() + ".texts";
    if (!value.is_array() || value.size() != out_.settings.attribs.size())
      return Fail(where, "expected an array of one text per attribute");
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i].is_null()) {
        texts.emplace_back();
        continue;
      }
      std::string text;
      if (!Bytes(value[i], text))
        return Fail(where + "[" + std::to_string(i) + "]",
                    "expected null or a string of characters U+0000..U+00FF");
      texts.emplace_back(std::move(text));
    }
    return true;
  }

  // The path of the node being read, such as census.inputs[0].nodes[2].
  std::string NodePath() const { return where_ + ".nodes[" + std::to_string(node_) + "]"; }

  ReadRecord& out_;
  std::string where_;
  std::size_t node_ = 0;
  std::string name_;
  std::vector<std::optional<std::string>> texts_;
  std::string fault_;
};

// Only the record is kept of the document: the rows are the census's own, made again.
Json ParseRecordDocument(const std::string& text) {
  const Json::parser_callback_t keep = [](int depth, Json::parse_event_t event, Json& parsed) {
    return !(depth == 1 && event == Json::parse_event_t::key &&
             (parsed == "rows" || parsed == "files" || parsed == "combined"));
  };
  return Json::parse(text, keep);
}

std::string Attributes(const AttribTable& attribs) {
  if (attribs.empty()) return "none";
  std::string list;
  for (const AttribDef& def : attribs)
    list += (list.empty() ? "" : ", ") + std::to_string(def.id) + " " + def.name;
  return list;
}

}  // namespace

Json RecordJson(const CensusRecord& record) {
  Json census;
  Json& options = census["options"];
  for (const Option& option : kOptions) options[option.name] = record.settings.*option.member;
  Json attributes = Json::array();
  for (const AttribDef& def : record.settings.attribs)
    attributes.push_back({{"id", def.id}, {"name", minihost::BytesToUtf8(def.name)}});
  census["attributes"] = std::move(attributes);
  Json inputs = Json::array();
  for (const CountedInput& input : record.inputs)
    inputs.push_back({{"path", minihost::BytesToUtf8(input.path)},
                      {"nodes", NodesJson(input.selection, record.settings.attribs)}});
  census["inputs"] = std::move(inputs);
  return census;
}

bool ReadCensusRecord(const std::string& text, const std::string& name, ReadRecord& out,
                      std::string& error) {
  Json document;
  try {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (nul != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
      error = name + ":" + minihost::JsonFaultAt(text, at, "NUL byte (U+0000)");
      return false;
    }
    document = ParseRecordDocument(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's position is one past the character it stopped at.
    error = name + ":" +
            minihost::JsonFaultAt(text, e.byte > 0 ? e.byte - 1 : 0,
                                  minihost::JsonSyntaxMessage(e.what()));
    return false;
  } catch (const std::bad_alloc&) {
    error = name + ": too large to read (out of memory)";
    return false;
  }
  if (!document.is_object() || !document.contains("version")) {
    // The rows were dropped while parsing; "columns" is left of a census of the first version.
    error = name + (document.is_object() && document.contains("columns")
                        ? ": made by an older kitroll, without the record of what it counted: "
                          "make it again with this one"
                        : ": not a census of kitroll in JSON");
    return false;
  }
  const Json& version = document["version"];
  if (!version.is_number_integer() || version.get<std::int64_t>() != kJsonCensusVersion) {
    error = name + ": version: " + version.dump() + ", this kitroll reads version " +
            std::to_string(kJsonCensusVersion);
    return false;
  }
  if (!document.contains("census")) {
    error = name + ": census: missing";
    return false;
  }
  try {
    RecordReader reader(out);
    if (!reader.Read(document["census"])) {
      error = name + ": " + reader.Fault();
      return false;
    }
  } catch (const std::bad_alloc&) {
    error = name + ": too large to read (out of memory)";
    return false;
  }
  return true;
}

std::string SettingsDifference(const CensusSettings& second, const CensusSettings& first,
                               const std::string& firstName) {
  std::string differences;
  auto add = [&differences](const std::string& what) {
    differences += (differences.empty() ? "" : "; ") + what;
  };
  for (const Option& option : kOptions) {
    const bool flagged = second.*option.member != option.byDefault;
    if (flagged != (first.*option.member != option.byDefault))
      add(std::string("made ") + (flagged ? "with " : "without ") + option.flag + ", " + firstName +
          (flagged ? " without" : " with"));
  }
  const auto same = [](const AttribTable& x, const AttribTable& y) {
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](auto& p, auto& q) {
             return p.id == q.id && p.name == q.name;
           });
  };
  if (!same(second.attribs, first.attribs))
    add("attributes " + Attributes(second.attribs) + ", " + firstName + "'s " +
        Attributes(first.attribs));
  return differences;
}

}  // namespace kitroll
