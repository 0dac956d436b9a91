#pragma once

// kitroll(1) from the command line that --help shows: the build runs `kitroll --man-page
// TEMPLATE` and fills the template's marked places with every command's synopsis, options
// and exit codes, so that the page cannot lack what --help lists. The template holds the
// prose that --help has no room for.

#include <string>

#include <CLI/CLI.hpp>

namespace kitroll {

// The hidden option that writes the page; only the build gives it.
inline constexpr const char* kManPageOption = "--man-page";

// Writes the template `path` to stdout with its lines `.\" generated: synopsis`,
// `.\" generated: options` and `.\" generated: exit status` replaced by what `app` and its
// commands say. Returns the exit code: 0, or 1 where the template cannot be read.
int WriteManPage(const CLI::App& app, const std::string& path);

}  // namespace kitroll
