#pragma once

#include <QString>

class QMimeData;

namespace gdf::platform {

// A font file dropped onto a window from a file manager: the text/uri-list of file:// URLs
// it sends. Only the first local file counts.

// Whether the drop holds a local file, so that the window takes it.
bool HoldsDroppedFile(const QMimeData* data);

// The path of that file; empty when there is none.
QString DroppedFile(const QMimeData* data);

// Adds the dropped file's faces for the rest of the run, read in place and never copied or
// installed, and gives the name of its first face; throws with a message naming the file when
// it is no font, and then nothing has changed.
QString AddDroppedFontFile(const QMimeData* data);

} // namespace gdf::platform
