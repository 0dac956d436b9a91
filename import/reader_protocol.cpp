#include "reader_protocol.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace modelimport {

namespace {

// Longer lengths than this are no message of ours (a scene of some hundred gigabytes).
constexpr std::size_t kMaxLengthDigits = 12;

void AppendNetstring(std::string& out, const std::string& field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
  out += ',';
}

// The netstring at `at`, which then moves past it.
FrameState TakeNetstring(const std::string& text, std::size_t& at, std::string& field) {
  std::size_t length = 0, digits = 0, i = at;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (digits == kMaxLengthDigits) return FrameState::kBroken;
    length = length * 10 + static_cast<std::size_t>(text[i] - '0');
  }
  if (i == text.size()) return FrameState::kIncomplete;
  if (digits == 0 || text[i] != ':') return FrameState::kBroken;
  const std::size_t start = i + 1;
  if (text.size() - start < length + 1) return FrameState::kIncomplete;
  if (text[start + length] != ',') return FrameState::kBroken;
  field.assign(text, start, length);
  at = start + length + 1;
  return FrameState::kComplete;
}

bool Fields(const std::string& payload, std::vector<std::string>& fields) {
  fields.clear();
  for (std::size_t at = 0; at < payload.size();) {
    fields.emplace_back();
    if (TakeNetstring(payload, at, fields.back()) != FrameState::kComplete) return false;
  }
  return true;
}

// A decimal 32-bit integer as std::to_string writes it.
bool AttribId(const std::string& text, std::int32_t& id) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, id);
  return result.ec == std::errc() && result.ptr == end && std::to_string(id) == text;
}

const char* StatusName(ReadStatus status) {
  switch (status) {
    case ReadStatus::kImported:
      return "imported";
    case ReadStatus::kOutOfMemory:
      return "out of memory";
    case ReadStatus::kUnrecognised:
      return "unrecognised";
    case ReadStatus::kRefused:
      break;
  }
  return "refused";
}

}  // namespace

// The first field of a note, which no reply's status is.
constexpr char kOpened[] = "opened";

std::string EncodeOpened(const std::string& path) {
  std::string out;
  AppendNetstring(out, kOpened);
  AppendNetstring(out, path);
  return out;
}

bool DecodeOpened(const std::string& payload, std::string& path) {
  std::vector<std::string> fields;
  if (!Fields(payload, fields) || fields.size() != 2 || fields[0] != kOpened) return false;
  path = std::move(fields[1]);
  return true;
}

std::string EncodeRequest(const ReadRequest& request) {
  std::string out;
  AppendNetstring(out, request.path);
  AppendNetstring(out, request.options.groups ? "groups" : "no groups");
  AppendNetstring(out, request.options.listProperties ? "list" : "no list");
  AppendNetstring(out, request.options.shapes ? "shapes" : "no shapes");
  AppendNetstring(out, std::string(LengthUnitName(request.options.units)) + " " +
                           std::string(LengthUnitName(request.options.fileUnits)));
  AppendNetstring(out, std::to_string(request.options.rounding.fractions) + " " +
                           request.options.rounding.step);
  AppendNetstring(out, request.options.nameBy);
  // Then the units (geometry_properties.h), the sizes' rounding as "fractions step", the
  // property that names the nodes (empty for
  // none), then each attribute as its id and its name.
  for (const AttribDef& def : request.options.attributes) {
    AppendNetstring(out, std::to_string(def.id));
    AppendNetstring(out, def.name);
  }
  return out;
}

bool DecodeRequest(const std::string& payload, ReadRequest& request) {
  std::vector<std::string> fields;
  if (!Fields(payload, fields) || fields.size() < 7 || fields.size() % 2 == 0) return false;
  if (fields[1] != "groups" && fields[1] != "no groups") return false;
  if (fields[2] != "list" && fields[2] != "no list") return false;
  if (fields[3] != "shapes" && fields[3] != "no shapes") return false;
  LengthUnit units, fileUnits;
  const std::size_t space = fields[4].find(' ');
  if (space == std::string::npos ||
      !LengthUnitByName(std::string_view(fields[4]).substr(0, space), units) ||
      !LengthUnitByName(std::string_view(fields[4]).substr(space + 1), fileUnits))
    return false;
  SizeRounding rounding;
  const std::size_t split = fields[5].find(' ');
  if (split == std::string::npos) return false;
  const std::string step = fields[5].substr(split + 1);
  if (!step.empty() && !StepFault(step, rounding).empty()) return false;
  const auto [end, failed] =
      std::from_chars(fields[5].data(), fields[5].data() + split, rounding.fractions);
  if (failed != std::errc() || end != fields[5].data() + split ||
      (rounding.fractions != 0 && !FractionsFault(rounding.fractions, units).empty()))
    return false;
  AttribTable attributes;
  for (std::size_t i = 7; i < fields.size(); i += 2) {
    std::int32_t id;
    if (!AttribId(fields[i], id)) return false;
    attributes.push_back({std::move(fields[i + 1]), id});
  }
  request.path = fields[0];
  request.options.groups = fields[1] == "groups";
  request.options.listProperties = fields[2] == "list";
  request.options.shapes = fields[3] == "shapes";
  request.options.units = units;
  request.options.fileUnits = fileUnits;
  request.options.rounding = std::move(rounding);
  request.options.nameBy = std::move(fields[6]);
  request.options.attributes = std::move(attributes);
  return true;
}

std::string EncodeReply(const ReadReply& reply) {
  std::string out;
  AppendNetstring(out, StatusName(reply.status));
  AppendNetstring(out, reply.text);
  AppendNetstring(out, reply.unitAssumed ? "unit assumed" : "unit named");
  std::string names;
  for (const std::string& name : reply.propertyNames) AppendNetstring(names, name);
  AppendNetstring(out, names);
  for (const std::string& warning : reply.warnings) AppendNetstring(out, warning);
  return out;
}

bool DecodeReply(const std::string& payload, ReadReply& reply) {
  std::vector<std::string> fields;
  if (!Fields(payload, fields) || fields.size() < 4) return false;
  if (fields[2] != "unit assumed" && fields[2] != "unit named") return false;
  std::vector<std::string> names;
  if (!Fields(fields[3], names)) return false;
  bool known = false;
  for (ReadStatus status : {ReadStatus::kImported, ReadStatus::kRefused, ReadStatus::kUnrecognised,
                            ReadStatus::kOutOfMemory})
    if (fields[0] == StatusName(status)) {
      reply.status = status;
      known = true;
    }
  if (!known) return false;
  reply.text = std::move(fields[1]);
  reply.unitAssumed = fields[2] == "unit assumed";
  reply.propertyNames = std::move(names);
  reply.warnings.assign(std::make_move_iterator(fields.begin() + 4),
                        std::make_move_iterator(fields.end()));
  return true;
}

std::string Frame(const std::string& payload) {
  std::string out;
  out.reserve(payload.size() + kMaxLengthDigits + 2);
  AppendNetstring(out, payload);
  return out;
}

FrameState TakeFrame(std::string& stream, std::string& payload) {
  std::size_t at = 0;
  const FrameState state = TakeNetstring(stream, at, payload);
  if (state == FrameState::kComplete) stream.erase(0, at);
  return state;
}

}  // namespace modelimport
