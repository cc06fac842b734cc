// The texts of the windows, shared by both front ends.
#pragma once

#include "opalwing_version.h"

namespace opalwing::shell {

inline constexpr char kWindowTitle[] = "Opalwing";
inline constexpr char kSubtitle[] =
    "Converts Yamaha DX100, DX21, DX27, DX11 and TX81Z Sysex Files to the DX9";
inline constexpr char kFilesLabel[] = "Files to convert";
inline constexpr char kOutputLabel[] = "Output";
inline constexpr char kSelectAllText[] = "Select All";
inline constexpr char kSelectNoneText[] = "Select None";
inline constexpr char kRemoveText[] = "Remove";
inline constexpr char kClearListText[] = "Clear List";
inline constexpr char kConvertText[] = "Convert";
inline constexpr char kClearOutputText[] = "Clear Output";

inline constexpr char kFileMenuText[] = "&File";
inline constexpr char kOpenMenuText[] = "Open";
inline constexpr char kExitMenuText[] = "E&xit";
inline constexpr char kConversionMenuText[] = "Conversion";
inline constexpr char kHelpMenuText[] = "&Help";
inline constexpr char kAboutMenuText[] = "&About ...";

struct YesNoQuestion {
  const char* caption;
  const char* text;
};
inline constexpr YesNoQuestion kClearListQuestion{"Clear", "Clear the file list ?"};
inline constexpr YesNoQuestion kRemoveQuestion{"Remove Items",
                                               "Remove Selected Items from List ?"};

inline constexpr char kAboutCaption[] = "About Opalwing";
inline constexpr char kAboutVersionText[] = OPALWING_ABOUT_VERSION_TEXT;
inline constexpr char kAboutSecondLine[] = OPALWING_ABOUT_SECOND_LINE;
inline constexpr char kOkText[] = "OK";

inline constexpr char kSysexFilesFilterName[] = "Sysex Files";
inline constexpr char kSysexFilesPattern[] = "*.syx";
inline constexpr char kAllFilesFilterName[] = "All Files";
// "*.*" matches every name on Windows; elsewhere it would hide names without a dot.
inline constexpr char kAllFilesPatternWindows[] = "*.*";
inline constexpr char kAllFilesPatternPosix[] = "*";

}  // namespace opalwing::shell
