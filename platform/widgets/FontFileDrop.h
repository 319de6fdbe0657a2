#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace gdf::platform {

// A font file dropped onto a window from a file manager: the text/uri-list of file:// URLs
// it sends. Only the first local file counts (FirstLocalFile), its path kept byte for byte.

// Whether the drop holds a local file, so that the window takes it.
bool HoldsDroppedFile(const QMimeData* data);

// The path of that file as the bytes the drop names it by (FirstLocalFile), which reach
// open() as they are; nothing when there is none.
std::optional<std::string> DroppedFilePath(const QMimeData* data);

// The same path as a text to show and keep; empty when there is none. A name that is no
// UTF-8 does not survive it, so the file is opened by DroppedFilePath.
QString DroppedFile(const QMimeData* data);

// Adds the dropped file's faces for the rest of the run, read in place and never copied or
// installed, and gives the names they are listed under, the first face's first; throws with a
// message naming the file when it is no font, and then nothing has changed.
std::vector<std::string> AddDroppedFontFaces(const QMimeData* data);

// The same, giving the name of the first face.
QString AddDroppedFontFile(const QMimeData* data);

} // namespace gdf::platform
