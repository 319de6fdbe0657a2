// Built only by the test layer_core_cannot_include_form, which expects the build to fail: a core
// library does not see the headers of the window that uses it.
#include "converter/app/ConverterWindow.h"
