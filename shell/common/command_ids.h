// Control ids and command numbers of the main window, shared by both front ends.
#pragma once

namespace opalwing::shell {

// Dialog templates, menu and icon of the Windows resources.
inline constexpr int kAboutDialogId = 104;
inline constexpr int kMainDialogId = 106;
inline constexpr int kMainMenuId = 122;
inline constexpr int kProgramIconId = 132;

// Controls of the main window.
inline constexpr int kSubtitleId = 102;
inline constexpr int kFileListId = 109;
inline constexpr int kFilesLabelId = 132;
inline constexpr int kOutputLabelId = 133;
inline constexpr int kSelectAllId = 1002;
inline constexpr int kRemoveId = 1003;
inline constexpr int kConvertButtonId = 1004;
inline constexpr int kClearListId = 1005;
inline constexpr int kSelectNoneId = 1006;
inline constexpr int kOutputPaneId = 1007;
inline constexpr int kClearOutputId = 1008;

// Controls of the About box.
inline constexpr int kAboutIconId = 102;
inline constexpr int kAboutVersionTextId = 131;
inline constexpr int kAboutSecondLineId = 130;
inline constexpr int kAboutOkId = 1;  // IDOK, which Enter also sends

// Menu commands.
inline constexpr int kAboutCommand = 105;
inline constexpr int kOpenCommand = 107;
inline constexpr int kExitCommand = 108;
inline constexpr int kOpenAltCommand = 1001;  // no control sends it; handled as Open
inline constexpr int kConvertMenuCommand = 32773;

}  // namespace opalwing::shell
