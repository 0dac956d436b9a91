#pragma once

// The messages between ImportModel and its model reader process. A message is one
// netstring ("5:hello,") whose payload is a sequence of netstrings, so that any bytes
// (paths, 8-bit names, scene text) pass unchanged.

#include <string>
#include <vector>

#include "model_import.h"

namespace modelimport {

// One model to read. The limits are the reader process's own and do not travel.
struct ReadRequest {
  std::string path;
  ImportOptions options;
};

// kUnrecognised: refused, and no reader recognises the file by its content.
enum class ReadStatus { kImported, kRefused, kUnrecognised, kOutOfMemory };

struct ReadReply {
  ReadStatus status = ReadStatus::kRefused;
  std::string text;  // the scene's bytes (scene_wire.h) when imported, else the refusal
  std::vector<std::string> warnings;
  bool unitAssumed = false;                  // when imported: ReadModel's
  std::vector<std::string> propertyNames{};  // when imported: ReadModel's
};

// Before its reply, the reader sends a note of each file that it opens for the model as it
// opens it, so that its parent knows them even of a reader that then crashes.
std::string EncodeOpened(const std::string& path);
// False for a payload that is no such note (a reply).
bool DecodeOpened(const std::string& payload, std::string& path);

std::string EncodeRequest(const ReadRequest& request);
bool DecodeRequest(const std::string& payload, ReadRequest& request);
std::string EncodeReply(const ReadReply& reply);
bool DecodeReply(const std::string& payload, ReadReply& reply);

// The payload as one message on the stream.
std::string Frame(const std::string& payload);

enum class FrameState { kComplete, kIncomplete, kBroken };
// Takes the first whole message off the front of `stream` into `payload`; kIncomplete
// while its bytes have not all arrived, kBroken when `stream` starts with no message.
FrameState TakeFrame(std::string& stream, std::string& payload);

}  // namespace modelimport
