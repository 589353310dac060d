#pragma once

#include <optional>
#include <vector>

#include "gui/cfileselector.h"

namespace VSTGUI {

// What a file selector asks the platform dialog for.
using FileSelectorRequest = CNewFileSelector::Request;

// What the dialog answers.
struct FileSelectorAnswer {
    std::vector<UTF8String> files;
    // The text of the file type the user had chosen (its description and
    // pattern as the dialog showed it); empty when the dialog cannot tell.
    UTF8String selectedFileType;
};

// The platform's modal file dialog, the presenter behind CNewFileSelector.
class IPlatformFileSelector {
public:
    virtual ~IPlatformFileSelector() noexcept = default;
    // Runs modally on the calling thread; false when cancelled.
    virtual bool runModal(const FileSelectorRequest& request, FileSelectorAnswer& answer) = 0;
};

} // namespace VSTGUI
