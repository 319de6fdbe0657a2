#pragma once

#include "cli/core/TArguments.h"
#include "cli/core/TCommand.h"
#include "text/TFont.h"

#include <string>
#include <vector>

namespace gdf::cli {

// What convert's and generate's --help say of the options they share.
TOption FaceOptionHelp();
TOption FontFileOptionHelp();
std::vector<TOption> StyleOptionsHelp();
TOption CodePageOptionHelp();

// Loads fontconfig's configuration for a command that draws a font: the system's, or, with
// --font-file, none at all, as only the file's faces are drawn then, read with FreeType alone.
void LoadFontConfigurationFor(const TArguments& arguments);

// The family of --face, taken literally, or the one fontconfig chooses for "sans-serif". With
// --font-file, --face names one of the file's faces (default: its first).
// A name no installed family has is drawn with fontconfig's substitute, as in the windows;
// a warning names the substitute.
std::string FaceOption(const TArguments& arguments, TConsole& console, const std::string& command);

// The names of the faces of --font-file, each once in the file's order, added to the text
// layer for the run; none without the option. A file that is no font throws the text layer's
// message.
std::vector<std::string> FontFileFaces(const TArguments& arguments);

// A name as a terminal is to show it: each control character (C0, DEL, C1) as '?', and what is
// not UTF-8 as U+FFFD, so that a name from a font file or an argument can neither break a line
// nor start a terminal sequence.
std::string Printable(std::string_view name);

// Why convert and generate refuse cells 0 pixels wide or high, which the windows save as a
// header alone.
std::string EmptyCellsMessage();

// --bold, --italic, --underline and --strikeout.
gdf::text::TFontStyles StyleOptions(const TArguments& arguments);

// The Windows code page of --codepage, or fallback when it is absent; a code page the text
// layer has no table for is a usage error.
int CodePageOption(const TArguments& arguments, int fallback);

} // namespace gdf::cli
