#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/cbaseobject.h"
#include "gui/cstring.h"

namespace VSTGUI {

// A file type a file selector offers: a description and an extension
// without the dot.
class CFileExtension {
public:
    CFileExtension(const UTF8String& description, const UTF8String& extension, const UTF8String& mimeType = "",
                   std::int32_t macType = 0, const UTF8String& uti = "");

    const UTF8String& getDescription() const { return description; }
    const UTF8String& getExtension() const { return extension; }
    const UTF8String& getMimeType() const { return mimeType; }
    const UTF8String& getUTI() const { return uti; }
    std::int32_t getMacType() const { return macType; }

    bool operator==(const CFileExtension& other) const;
    bool operator!=(const CFileExtension& other) const { return !(*this == other); }

private:
    UTF8String description;
    UTF8String extension;
    UTF8String mimeType;
    UTF8String uti;
    std::int32_t macType;
};

// The platform's file dialog (IPlatformFileSelector from the platform
// factory), set up and then run modally.
class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile, kSelectSaveFile, kSelectDirectory };

    // What the selector asks the platform's dialog for (FileSelectorRequest).
    struct Request {
        Style style = kSelectFile;
        CFrame* frame = nullptr; // the dialog's parent; may be null
        UTF8String title;
        UTF8String initialDirectory;
        UTF8String defaultSaveName;
        std::vector<CFileExtension> extensions;
        std::optional<CFileExtension> defaultExtension;
        bool allowMultiFileSelection = false;
    };

    // One reference, the caller's.
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    // True when the user chose something; false when cancelled or when the
    // platform has no file dialog.
    bool runModal();

    void setTitle(const UTF8String& title) { request.title = title; }
    void setInitialDirectory(const UTF8String& path) { request.initialDirectory = path; }
    void setDefaultSaveName(const UTF8String& name) { request.defaultSaveName = name; }
    void setDefaultExtension(const CFileExtension& extension);
    void setAllowMultiFileSelection(bool state) { request.allowMultiFileSelection = state; }
    void addFileExtension(const CFileExtension& extension);

    std::uint32_t getNumSelectedFiles() const { return static_cast<std::uint32_t>(selectedFiles.size()); }
    // Null past the last file.
    UTF8StringPtr getSelectedFile(std::uint32_t index) const;
    // The text of the file type the user had chosen in the dialog; empty
    // when the dialog cannot tell.
    UTF8StringPtr getSelectedFileType() const { return selectedFileType; }

    Style getStyle() const { return request.style; }
    CFrame* getFrame() const { return request.frame; }

private:
    CNewFileSelector(CFrame* frame, Style style);

    Request request;
    std::vector<UTF8String> selectedFiles;
    UTF8String selectedFileType;
};

} // namespace VSTGUI
