/*
 * Builds the fixed table of subcommands that name lookup and the tool's help text both walk, in
 * this order.
 */
#include "cli/core/Commands.h"

namespace gdf::cli {

const std::vector<const TCommand*>& Commands() {
    static const std::vector<const TCommand*> commands = {
        &ConvertCommand(), &GenerateCommand(), &InspectCommand(), &RenderCommand(),
        &SheetCommand(),   &ExportCCommand(),  &FacesCommand(),   &ThumbnailCommand(),
    };
    return commands;
}

} // namespace gdf::cli
