#include "strict_json.h"

#include <cstdint>
#include <vector>

namespace minihost {

namespace {

using json = nlohmann::json;

// Builds the document from the parser's events, keeping the path to the current value
// for messages.
class StrictBuilder {
 public:
  StrictBuilder(std::size_t maxDepth, json& root, JsonFault& fault)
      : maxDepth_(maxDepth), root_(root), fault_(fault) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(json::number_integer_t value) { return Put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
  bool string(json::string_t& value) { return Put(std::move(value)); }
  bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& name) {
    Frame& top = frames_.back();
    top.key = std::move(name);
    if (top.value->contains(top.key)) return Fail(Path(), "member appears twice");
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    // The message reads "[json.exception.parse_error.N] parse error at line L, column C:
    // what; last read: 'token'[; expected ...]". The token is left out: the library
    // collects it from the start of the previous token, which misleads more than it helps.
    std::string message = ex.what();
    const std::string at = "at line ";
    const std::size_t line = message.find(at);
    const std::size_t comma = message.find(", column ", line);
    const std::size_t colon = message.find(": ", comma);
    if (line == std::string::npos || comma == std::string::npos || colon == std::string::npos)
      return Fail("1:1", message, true);
    const std::size_t column = comma + 9;
    std::string what = message.substr(colon + 2);
    const std::size_t token = what.find("; last read: '");
    if (token != std::string::npos) {
      const std::size_t expected = what.find("'; expected ", token);
      what.erase(token, expected == std::string::npos ? std::string::npos : expected + 1 - token);
    }
    return Fail(message.substr(line + at.size(), comma - line - at.size()) + ":" +
                    message.substr(column, colon - column),
                std::move(what), true);
  }

 private:
  struct Frame {
    json* value;
    std::string key;
  };

  // Where the next value goes: the root, the end of an array or the current key.
  json* Slot() {
    if (frames_.empty()) return &root_;
    Frame& top = frames_.back();
    if (top.value->is_array()) {
      top.value->push_back(nullptr);
      return &top.value->back();
    }
    return &(*top.value)[top.key];
  }

  bool Put(json value) {
    *Slot() = std::move(value);
    return true;
  }

  bool Open(json container) {
    if (frames_.size() >= maxDepth_)
      return Fail(Path(2),
                  "arrays and objects nested deeper than " + std::to_string(maxDepth_) + " levels");
    json* slot = Slot();
    *slot = std::move(container);
    frames_.push_back(Frame{slot, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  // The path of the value being read, shortened to its first `segments` steps.
  std::string Path(std::size_t segments = SIZE_MAX) const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size() && i < segments; ++i) {
      const Frame& f = frames_[i];
      if (f.value->is_array()) {
        path += "[" + std::to_string(f.value->size() - (i + 1 < frames_.size() ? 1 : 0)) + "]";
      } else {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }

  bool Fail(std::string where, std::string what, bool atPosition = false) {
    fault_.where = std::move(where);
    fault_.what = std::move(what);
    fault_.atPosition = atPosition;
    return false;
  }

  std::size_t maxDepth_;
  json& root_;
  JsonFault& fault_;
  std::vector<Frame> frames_;
};

}  // namespace

bool ParseStrictJson(const std::string& text, std::size_t maxDepth, json& out, JsonFault& fault) {
  json root;
  StrictBuilder builder(maxDepth, root, fault);
  if (!json::sax_parse(text, &builder)) return false;
  out = std::move(root);
  return true;
}

}  // namespace minihost
