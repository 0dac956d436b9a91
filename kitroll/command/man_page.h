#pragma once

// kitroll(1) from the command line that --help shows: the build runs `kitroll --man-page
// TEMPLATE` and fills the template's marked places with every command's synopsis, options
// and exit codes, so that the page cannot lack what --help lists. The template holds the
// prose that --help has no room for.

#include <istream>
#include <string>

#include <CLI/CLI.hpp>

namespace kitroll {

// The hidden option that writes the page; only the build gives it.
inline constexpr const char* kManPageOption = "--man-page";

// The template `page` with its lines `.\" generated: synopsis`, `.\" generated: options` and
// `.\" generated: exit status` replaced by what `app` and its commands say: each command's
// line, its inputs and options with their help texts, its footer's exit codes.
std::string ManPage(const CLI::App& app, std::istream& page);

// ManPage of the template file `path` to stdout. Returns the exit code: 0, or 1 where the
// template cannot be read or stdout not written.
int WriteManPage(const CLI::App& app, const std::string& path);

}  // namespace kitroll
