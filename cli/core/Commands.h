#pragma once

#include "cli/core/TCommand.h"

#include <vector>

namespace gdf::cli {

// Each subcommand lives in its own file (InspectCommand.cpp, ...): a new one is declared
// here, listed in Commands() and added to the sources in cli/core/CMakeLists.txt.
const TCommand& ConvertCommand();
const TCommand& GenerateCommand();
const TCommand& InspectCommand();
const TCommand& RenderCommand();
const TCommand& SheetCommand();
const TCommand& ExportCCommand();
const TCommand& FacesCommand();
const TCommand& ThumbnailCommand();

// Every subcommand, in the order the tool's --help lists them.
const std::vector<const TCommand*>& Commands();

} // namespace gdf::cli
