// Build-time tool: encodes a version table (VersionTable.h) into the VS_VERSIONINFO block
// that cmake/GdfVersionResource.cmake embeds into an executable.
//
//   encode-version-block <table> <block>

#include "files/RegularFile.h"
#include "files/ReplacingFile.h"
#include "platform/version/VersionBlockCodec.h"
#include "platform/version/VersionTable.h"

#include <exception>
#include <iostream>
#include <string>

using namespace gdf::platform;
using namespace gdf::files;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: encode-version-block <table> <block>\n";
        return 2;
    }
    const std::string tableName = argv[1];
    const std::string blockName = argv[2];

    const RegularFileContents text = ReadRegularFile(tableName, std::string().max_size());
    if (!text.Ok()) {
        std::cerr << tableName << ": cannot be read: " << text.Reason() << "\n";
        return 1;
    }
    VersionTable table;
    std::string error;
    if (!ParseVersionTable(text.Bytes, table, error)) {
        std::cerr << tableName << ": " << error << "\n";
        return 1;
    }

    try {
        const std::vector<std::uint8_t> block = EncodeVersionBlock(table);
        // Put in place whole or not at all, so that a failed run leaves no half block for the
        // next build to take as up to date.
        ReplacingFile file(blockName);
        file.ExpectSize(block.size());
        file.Write(block);
        file.Commit();
    } catch (const EFileError& e) {
        std::cerr << blockName << ": cannot be written: " << e.Reason() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << tableName << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
