/*
 * Collects the dialog's settings in a Request, passes it in runModal to a file selector made by
 * the platform factory, and keeps the chosen paths and file type for the getters until the next
 * run.
 */
#include "gui/cfileselector.h"

#include "gui/platform/ifileselector.h"
#include "gui/platform/iplatformfactory.h"

namespace VSTGUI {

CFileExtension::CFileExtension(const UTF8String& description, const UTF8String& extension, const UTF8String& mimeType,
                               std::int32_t macType, const UTF8String& uti)
    : description(description), extension(extension), mimeType(mimeType), uti(uti), macType(macType)
{
}

bool CFileExtension::operator==(const CFileExtension& other) const
{
    // The description is not compared, so two types that differ only in description count as
    // duplicates.
    return extension == other.extension && mimeType == other.mimeType && uti == other.uti &&
           macType == other.macType;
}

CNewFileSelector::CNewFileSelector(CFrame* frame, Style style)
{
    request.style = style;
    request.frame = frame;
}

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style) { return new CNewFileSelector(parent, style); }

void CNewFileSelector::setDefaultExtension(const CFileExtension& extension)
{
    request.defaultExtension = extension;
    // The default type is offered even when it was not added.
    addFileExtension(extension);
}

void CNewFileSelector::addFileExtension(const CFileExtension& extension)
{
    for (const auto& e : request.extensions)
        if (e == extension)
            return;
    request.extensions.push_back(extension);
}

bool CNewFileSelector::runModal()
{
    // Clearing first means a cancelled or failed run reports no files, not the previous selection.
    selectedFiles.clear();
    selectedFileType.clear();
    auto presenter = getPlatformFactory().createFileSelector();
    if (!presenter)
        return false;
    FileSelectorAnswer answer;
    if (!presenter->runModal(request, answer))
        return false;
    selectedFiles = std::move(answer.files);
    // With multi-selection off, only the first returned file is kept.
    if (!request.allowMultiFileSelection && selectedFiles.size() > 1)
        selectedFiles.resize(1);
    selectedFileType = std::move(answer.selectedFileType);
    // An accepted dialog that returned no files still yields false.
    return !selectedFiles.empty();
}

UTF8StringPtr CNewFileSelector::getSelectedFile(std::uint32_t index) const
{
    // An index past the end gives null instead of throwing.
    return index < selectedFiles.size() ? selectedFiles[index].get() : nullptr;
}

} // namespace VSTGUI
