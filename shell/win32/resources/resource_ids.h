// Resource and control numbers of the Windows program, for the resource script.
// The C++ code uses shell/common/command_ids.h; the checks below keep both in step.
#pragma once

#define IDD_ABOUT 104
#define IDD_MAIN 106
#define IDR_MAIN_MENU 122
#define IDI_PROGRAM 132

#define IDC_SUBTITLE 102
#define IDC_FILE_LIST 109
#define IDC_FILES_LABEL 132
#define IDC_OUTPUT_LABEL 133
#define IDC_SELECT_ALL 1002
#define IDC_REMOVE 1003
#define IDC_CONVERT 1004
#define IDC_CLEAR_LIST 1005
#define IDC_SELECT_NONE 1006
#define IDC_OUTPUT_PANE 1007
#define IDC_CLEAR_OUTPUT 1008

#define IDC_ABOUT_ICON 102
#define IDC_ABOUT_VERSION 131
#define IDC_ABOUT_SECOND_LINE 130

#define IDM_ABOUT 105
#define IDM_OPEN 107
#define IDM_EXIT 108
#define IDM_CONVERT 32773

#ifndef RC_INVOKED
#include "shell/common/command_ids.h"

namespace opalwing::shell::resource_check {
static_assert(IDD_ABOUT == kAboutDialogId && IDD_MAIN == kMainDialogId);
static_assert(IDR_MAIN_MENU == kMainMenuId && IDI_PROGRAM == kProgramIconId);
static_assert(IDC_SUBTITLE == kSubtitleId && IDC_FILE_LIST == kFileListId);
static_assert(IDC_FILES_LABEL == kFilesLabelId && IDC_OUTPUT_LABEL == kOutputLabelId);
static_assert(IDC_SELECT_ALL == kSelectAllId && IDC_REMOVE == kRemoveId);
static_assert(IDC_CONVERT == kConvertButtonId && IDC_CLEAR_LIST == kClearListId);
static_assert(IDC_SELECT_NONE == kSelectNoneId && IDC_OUTPUT_PANE == kOutputPaneId);
static_assert(IDC_CLEAR_OUTPUT == kClearOutputId);
static_assert(IDC_ABOUT_ICON == kAboutIconId && IDC_ABOUT_VERSION == kAboutVersionTextId);
static_assert(IDC_ABOUT_SECOND_LINE == kAboutSecondLineId);
static_assert(IDM_ABOUT == kAboutCommand && IDM_OPEN == kOpenCommand);
static_assert(IDM_EXIT == kExitCommand && IDM_CONVERT == kConvertMenuCommand);
}  // namespace opalwing::shell::resource_check
#endif
