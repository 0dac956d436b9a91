#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "record/census_record.h"
#include "record/record_format.h"
#include "scene/byte_text.h"
#include "scene/json_fault.h"
#include "scene/scene_file.h"

namespace kitroll {

namespace {

using Json = nlohmann::json;

// The objects and arrays of the document that the reader keeps.
enum class Part {
  Root,
  Census,
  Options,
  Attributes,
  Attribute,
  Inputs,
  Input,
  Nodes,
  Node,
  Texts,
  Refused,
  Refusal
};

// What a value must be, from where it stands.
enum class Slot {
  Skip,
  Version,
  Object,
  Array,
  Flag,
  Id,
  Text,  // a string of characters U+0000..U+00FF
  Level,
  TextOrNull,
  Utf8,  // any string, kept as its UTF-8
};

// The members each kept object may hold, in the order of their bits in Frame::seen; those
// before kRootRequired are required at the root.
const std::vector<std::string_view> kRootMembers = {"version", "census", "refused"};
constexpr std::size_t kRootRequired = 2;
const std::vector<std::string_view> kRefusalMembers = {"path", "reason"};
const std::vector<std::string_view> kCensusMembers = {"options", "attributes", "inputs"};
const std::vector<std::string_view> kAttributeMembers = {"id", "name"};
// The first two are required.
const std::vector<std::string_view> kInputMembers = {"path", "nodes", "unitAssumed"};
const std::vector<std::string_view> kNodeMembers = {"name", "level", "group", "texts"};

std::vector<std::string_view> OptionMembers() {
  std::vector<std::string_view> names;
  for (const RecordOption& option : kRecordOptions) names.push_back(option.name);
  names.push_back(kNameByOption);
  names.push_back(kSortOption);
  names.push_back(kUnitsOption);
  names.push_back(kFileUnitsOption);
  names.push_back(kRoundOption);
  return names;
}

const std::vector<std::string_view>& MembersOf(Part part) {
  static const std::vector<std::string_view> options = OptionMembers();
  static const std::vector<std::string_view> none;
  switch (part) {
    case Part::Root:
      return kRootMembers;
    case Part::Census:
      return kCensusMembers;
    case Part::Options:
      return options;
    case Part::Attribute:
      return kAttributeMembers;
    case Part::Input:
      return kInputMembers;
    case Part::Node:
      return kNodeMembers;
    case Part::Refusal:
      return kRefusalMembers;
    default:
      return none;
  }
}

// One open object or array of the kept part of the document, innermost last.
struct Frame {
  explicit Frame(Part p) : part(p) {}
  Part part;
  std::string key;        // an object's member being read
  int member = -1;        // its place in MembersOf(part)
  unsigned seen = 0;      // an object's members read so far, one bit each
  std::size_t count = 0;  // an array's elements begun so far
};

bool Has(const Frame& frame, int member) {
  return (frame.seen >> member & 1u) != 0;
}

// Reads the document's events, keeping its version and its record and skipping the rows,
// and builds each input's scene as its nodes come, so that no copy of the document is ever
// held. Stops at the first fault with a message of its own: the path of the offending value,
// or line:column for broken syntax.
class RecordReader {
 public:
  // With `settingsOnly`, the inputs and the refused inputs are skipped.
  RecordReader(const std::string& text, ReadRecord& out, bool settingsOnly)
      : text_(text), out_(out), settingsOnly_(settingsOnly) {}

  const std::string& Fault() const { return fault_; }

  bool null() {
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return true;
    if (slot != Slot::TextOrNull) return Mismatch();
    if (frames_.back().part == Part::Options) {
      OptionText().clear();
      return true;
    }
    texts_.emplace_back();
    return true;
  }
  bool boolean(bool value) {
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return true;
    if (slot != Slot::Flag) return Mismatch();
    const Frame& top = frames_.back();
    if (top.part == Part::Options)
      out_.settings.*kRecordOptions[top.member].member = value;
    else if (top.part == Part::Input)
      out_.inputs.back().unitAssumed = value;
    else
      group_ = value;
    return true;
  }
  bool number_integer(Json::number_integer_t value) { return Integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value <= static_cast<std::uint64_t>(INT64_MAX))
      return Integer(static_cast<std::int64_t>(value));
    Slot slot = Slot::Skip;
    return Start(slot) && (slot == Slot::Skip || Mismatch());
  }
  bool number_float(Json::number_float_t, const Json::string_t&) {
    Slot slot = Slot::Skip;
    return Start(slot) && (slot == Slot::Skip || Mismatch());
  }
  bool binary(Json::binary_t&) {
    Slot slot = Slot::Skip;
    return Start(slot) && (slot == Slot::Skip || Mismatch());
  }
  bool string(Json::string_t& value) {
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return true;
    if (slot == Slot::Utf8) return Refusal(std::move(value));
    if (slot != Slot::Text && slot != Slot::TextOrNull) return Mismatch();
    std::string bytes;
    char32_t codePoint = 0;
    if (scene::Utf8ToBytes(value, bytes, codePoint) != std::string::npos)
      return Fail(Path(), "a character beyond U+00FF, which is no byte of the host's text");
    return Text(std::move(bytes));
  }

  bool start_object(std::size_t) {
    if (frames_.empty()) {
      frames_.emplace_back(Part::Root);
      return true;
    }
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return ++skip_ > 0;
    if (slot != Slot::Object) return Mismatch();
    const Part part = ObjectPart();
    if (part == Part::Input) out_.inputs.emplace_back();
    if (part == Part::Refusal) out_.refused.emplace_back();
    if (part == Part::Node) {
      name_.clear();
      level_ = 0;
      group_ = false;
      texts_.clear();
    }
    frames_.emplace_back(part);
    return true;
  }

  bool start_array(std::size_t) {
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return ++skip_ > 0;
    if (slot != Slot::Array) return Mismatch();
    const std::string& key = frames_.back().key;
    frames_.emplace_back(key == "attributes" ? Part::Attributes
                         : key == "inputs"   ? Part::Inputs
                         : key == "nodes"    ? Part::Nodes
                         : key == "refused"  ? Part::Refused
                                             : Part::Texts);
    return true;
  }

  bool key(Json::string_t& name) {
    if (skip_ > 0) return true;
    Frame& top = frames_.back();
    if (top.part == Part::Root && top.seen == 0 && name != "version")
      return Fail("", name == "columns" ? "made by an older kitroll, without the record of what "
                                          "it counted: make it again with this one"
                                        : "not a census of kitroll in JSON");
    const std::vector<std::string_view>& members = MembersOf(top.part);
    top.key = std::move(name);
    top.member = -1;
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i] == top.key) top.member = static_cast<int>(i);
    if (top.member < 0) {
      if (top.part == Part::Root) return true;
      return Fail(Path(), "unknown member");
    }
    if (Has(top, top.member)) return Fail(Path(), "member appears twice");
    if (top.part == Part::Census && top.key == "inputs" && !Has(top, 1))
      return Fail(Path(), "must come after census.attributes");
    top.seen |= 1u << top.member;
    return true;
  }

  bool end_object() {
    if (skip_ > 0) return --skip_ >= 0;
    const Frame& top = frames_.back();
    const std::vector<std::string_view>& members = MembersOf(top.part);
    const std::size_t required = top.part == Part::Node      ? 1
                                 : top.part == Part::Input   ? 2
                                 : top.part == Part::Root    ? kRootRequired
                                 : top.part == Part::Options ? kFirstRecordOptions
                                                             : members.size();
    for (std::size_t i = 0; i < required; ++i) {
      if (!Has(top, static_cast<int>(i))) {
        frames_.back().key = std::string(members[i]);
        frames_.back().member = static_cast<int>(i);
        return Fail(Path(), "missing");
      }
    }
    if (top.part == Part::Node && !Node()) return false;
    if (top.part == Part::Attribute) out_.settings.attribs.push_back({std::move(attribName_), id_});
    frames_.pop_back();
    done_ = frames_.empty();
    return true;
  }

  bool end_array() {
    if (skip_ > 0) return --skip_ >= 0;
    const Frame& top = frames_.back();
    if (top.part == Part::Texts && top.count != out_.settings.attribs.size())
      return Fail(Path(false), "expected one text per attribute, " +
                                   std::to_string(out_.settings.attribs.size()));
    if (top.part == Part::Nodes) latest_.clear();
    if (top.part == Part::Attributes) FirstOfEachId();
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    // The parser's position is one past the character it stopped at.
    const std::size_t offset = position > 0 ? position - 1 : 0;
    fault_ = ":" + scene::JsonFaultAt(text_, offset,
                                      done_ ? "text after the end of the document"
                                            : scene::JsonSyntaxMessage(ex.what()));
    return false;
  }

  // After a parse that succeeded: the record was there.
  bool Finished() {
    if (!done_) return Fail("", "expected an object");
    return true;
  }

 private:
  static bool IsArray(Part part) {
    return part == Part::Attributes || part == Part::Inputs || part == Part::Nodes ||
           part == Part::Texts || part == Part::Refused;
  }

  // A value begins: what it must be (Skip inside a value that is not kept, which it then
  // is too), the element counted where it is one. False where no value may stand.
  bool Start(Slot& slot) {
    if (skip_ > 0) {
      slot = Slot::Skip;
      return true;
    }
    if (frames_.empty()) return Fail("", "not a census of kitroll in JSON");
    Frame& top = frames_.back();
    if (IsArray(top.part)) ++top.count;
    slot = Expected();
    return true;
  }

  bool Integer(std::int64_t value) {
    Slot slot = Slot::Skip;
    if (!Start(slot)) return false;
    if (slot == Slot::Skip) return true;
    if (slot == Slot::Version) {
      if (value != kJsonCensusVersion)
        return Fail("version", std::to_string(value) + ", where this kitroll reads version " +
                                   std::to_string(kJsonCensusVersion));
      return true;
    }
    if (slot == Slot::Id) {
      if (value < INT32_MIN || value > INT32_MAX) return Mismatch();
      id_ = static_cast<std::int32_t>(value);
      return true;
    }
    if (slot != Slot::Level || value < 0 || value >= scene::kMaxSceneDepth) return Mismatch();
    level_ = static_cast<int>(value);
    return true;
  }

  // A string where one is kept.
  bool Text(std::string text) {
    Frame& top = frames_.back();
    if (top.part == Part::Options) {
      if (top.key == kUnitsOption || top.key == kFileUnitsOption) {
        modelimport::LengthUnit& unit =
            top.key == kUnitsOption ? out_.settings.units : out_.settings.fileUnits;
        if (!modelimport::LengthUnitByName(text, unit))
          return Fail(Path(), "expected one of mm, cm, m, in, ft");
        return true;
      }
      if (text.empty()) return Fail(Path(), "must not be empty");
      modelimport::SizeRounding rounding;
      if (top.key == kRoundOption && !modelimport::StepFault(text, rounding).empty())
        return Fail(Path(), "expected a step: a decimal (0.5) or a fraction (1/16)");
      OptionText() = std::move(text);
      return true;
    }
    if (top.part == Part::Texts) {
      texts_.emplace_back(std::move(text));
      return true;
    }
    if (top.part == Part::Attribute) {
      attribName_ = std::move(text);
      return true;
    }
    if (top.part == Part::Input) {
      if (text.empty()) return Fail(Path(), "must not be empty");
      out_.inputs.back().path = std::move(text);
      return true;
    }
    // The host hands names out NUL-terminated; an empty one or an inner NUL is no name.
    if (text.empty() || text.find('\0') != std::string::npos)
      return Fail(Path(), "must not be empty or hold U+0000");
    name_ = std::move(text);
    return true;
  }

  // The option of text being read: the property that named the nodes, or the sort keys.
  std::string& OptionText() {
    const std::string& key = frames_.back().key;
    return key == kSortOption    ? out_.settings.sort
           : key == kRoundOption ? out_.settings.round
                                 : out_.settings.nameBy;
  }

  // What the next value must be.
  Slot Expected() const {
    const Frame& top = frames_.back();
    switch (top.part) {
      case Part::Root:
        return top.key == "version"                     ? Slot::Version
               : top.key == "census"                    ? Slot::Object
               : top.key == "refused" && !settingsOnly_ ? Slot::Array
                                                        : Slot::Skip;
      case Part::Census:
        return top.key == "options"                   ? Slot::Object
               : top.key == "inputs" && settingsOnly_ ? Slot::Skip
                                                      : Slot::Array;
      case Part::Options:
        return top.key == kNameByOption || top.key == kSortOption || top.key == kRoundOption
                   ? Slot::TextOrNull
               : top.key == kUnitsOption || top.key == kFileUnitsOption ? Slot::Text
                                                                        : Slot::Flag;
      case Part::Attributes:
      case Part::Inputs:
      case Part::Nodes:
        return Slot::Object;
      case Part::Attribute:
        return top.key == "id" ? Slot::Id : Slot::Text;
      case Part::Input:
        return top.key == "path" ? Slot::Text : top.key == "unitAssumed" ? Slot::Flag : Slot::Array;
      case Part::Node:
        return top.key == "name"    ? Slot::Text
               : top.key == "level" ? Slot::Level
               : top.key == "group" ? Slot::Flag
                                    : Slot::Array;
      case Part::Texts:
        return Slot::TextOrNull;
      case Part::Refused:
        return Slot::Object;
      case Part::Refusal:
        return Slot::Utf8;
    }
    return Slot::Skip;
  }

  // The object that opens where Expected() is Slot::Object.
  Part ObjectPart() const {
    switch (frames_.back().part) {
      case Part::Root:
        return Part::Census;
      case Part::Census:
        return Part::Options;
      case Part::Attributes:
        return Part::Attribute;
      case Part::Inputs:
        return Part::Input;
      case Part::Refused:
        return Part::Refusal;
      default:
        return Part::Node;
    }
  }

  bool Mismatch() {
    switch (Expected()) {
      case Slot::Version:
        return Fail(Path(), "expected the version number");
      case Slot::Object:
        return Fail(Path(), "expected an object");
      case Slot::Array:
        return Fail(Path(), "expected an array");
      case Slot::Flag:
        return Fail(Path(), "expected true or false");
      case Slot::Id:
        return Fail(Path(), "must be a signed 32-bit integer");
      case Slot::Text:
        return Fail(Path(), "expected a string");
      case Slot::Level:
        return Fail(Path(),
                    "must be a level from 0 to " + std::to_string(scene::kMaxSceneDepth - 1));
      case Slot::TextOrNull:
        return Fail(Path(), "expected a string or null");
      case Slot::Utf8:
        return Fail(Path(), "expected a string");
      case Slot::Skip:
        break;
    }
    return true;
  }

  // A refused input's path or reason.
  bool Refusal(std::string text) {
    kitroll::Refusal& refusal = out_.refused.back();
    (frames_.back().key == "path" ? refusal.path : refusal.reason) = std::move(text);
    return true;
  }

  // The node just read, under the latest group head of the level above it.
  bool Node() {
    const std::size_t level = static_cast<std::size_t>(level_);
    if (level > latest_.size())
      return Fail(Path(false) + ".level", "more than one below the node before");
    scene::SceneNode* parent = level == 0 ? nullptr : latest_[level - 1];
    if (parent != nullptr && !parent->GroupHead())
      return Fail(Path(false) + ".level", "below a node that is no group");
    scene::SceneNode* node = out_.inputs.back().scene.AddNode(std::move(name_), parent);
    node->SetGroupHead(group_);
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      // A node holds one text of an id, which every column of that id shows.
      if (texts_[i] != texts_[firstOfId_[i]])
        return Fail(Path(false) + ".texts[" + std::to_string(i) + "]",
                    "differs from texts[" + std::to_string(firstOfId_[i]) +
                        "], of the same attribute id " +
                        std::to_string(out_.settings.attribs[i].id));
      if (!texts_[i] || firstOfId_[i] != i) continue;
      const std::string& text = *texts_[i];
      auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
      if (data == nullptr) throw std::bad_alloc();
      std::memcpy(data, text.c_str(), text.size() + 1);
      PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1),
                    out_.settings.attribs[i].id);
    }
    latest_.resize(level);
    latest_.push_back(node);
    return true;
  }

  // For each attribute the first one of its id.
  void FirstOfEachId() {
    std::unordered_map<std::int32_t, std::size_t> first;
    for (std::size_t i = 0; i < out_.settings.attribs.size(); ++i)
      firstOfId_.push_back(first.emplace(out_.settings.attribs[i].id, i).first->second);
  }

  bool Fail(const std::string& where, const std::string& what) {
    fault_ = where.empty() ? ": " + what : ": " + where + ": " + what;
    return false;
  }

  // The path of the value being read, such as census.inputs[2].nodes[0].name; without the
  // innermost object's member when `withMember` is false.
  std::string Path(bool withMember = true) const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (IsArray(f.part)) {
        path += "[" + std::to_string(f.count - 1) + "]";
      } else if (!f.key.empty() && (withMember || i + 1 < frames_.size())) {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }

  const std::string& text_;
  ReadRecord& out_;
  const bool settingsOnly_;
  std::vector<Frame> frames_;
  int skip_ = 0;  // the depth inside a value that is not kept
  bool done_ = false;
  std::string fault_;
  // The node being read.
  std::string name_;
  int level_ = 0;
  bool group_ = false;
  std::vector<std::optional<std::string>> texts_;
  // The attribute being read.
  std::int32_t id_ = 0;
  std::string attribName_;
  std::vector<std::size_t> firstOfId_;  // of each attribute
  // The latest node of each level of the input being read: the heads of the next level's.
  std::vector<scene::SceneNode*> latest_;
};

}  // namespace

namespace {

bool ReadRecordOf(const std::string& text, const std::string& name, bool settingsOnly,
                  ReadRecord& out, std::string& error) {
  const void* nul = std::memchr(text.data(), '\0', text.size());
  if (nul != nullptr) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    error = name + ":" + scene::JsonFaultAt(text, at, "NUL byte (U+0000)");
    return false;
  }
  try {
    ReadRecord read;
    RecordReader reader(text, read, settingsOnly);
    if (!Json::sax_parse(text, &reader, Json::input_format_t::json, true) || !reader.Finished()) {
      error = name + reader.Fault();
      return false;
    }
    out = std::move(read);
    return true;
  } catch (const std::bad_alloc&) {
    error = name + ": too large to read (out of memory)";
    return false;
  }
}

}  // namespace

bool ReadCensusRecord(const std::string& text, const std::string& name, ReadRecord& out,
                      std::string& error) {
  return ReadRecordOf(text, name, false, out, error);
}

bool ReadCensusSettings(const std::string& text, const std::string& name, CensusSettings& out,
                        std::string& error) {
  ReadRecord read;
  if (!ReadRecordOf(text, name, true, read, error)) return false;
  out = std::move(read.settings);
  return true;
}

}  // namespace kitroll
