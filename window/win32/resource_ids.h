#pragma once

// Shared by the resource script and the code, so plain preprocessor definitions.
#define HARUMO_ICON_ID 1

// The string tables, one per language (harumo.rc); ui_strings.cpp picks the user's.
#define IDS_PREVIEW_EMPTY 100
#define IDS_PREVIEW_LOCKED 101
#define IDS_PREVIEW_MORE_LINES 102
#define IDS_PREVIEW_AT_LEAST_MORE_LINES 103
#define IDS_PREVIEW_TEXT_GOES_ON 104
#define IDS_NAME_ROW 110
#define IDS_NAME_COPY 111
#define IDS_NAME_COPY_EMPTY 112
#define IDS_NAME_PASTE 113
#define IDS_NAME_LOCK_GREY 114
#define IDS_NAME_LOCK_RED 115
#define IDS_NAME_LOCK_GREEN 116
#define IDS_NAME_TRAY_BUTTON 117
#define IDS_NAME_SCRATCH_PAD 118
#define IDS_TIP_PASTE 120
#define IDS_TIP_COPY 121
#define IDS_TIP_LOCK 122
#define IDS_TIP_TRAY 123
// The questions and the note about a slot file that could not be read or saved.
#define IDS_SAVE_NOT_SAVED 200
#define IDS_SAVE_TRY_AGAIN_CHOICES 201
#define IDS_SAVE_ELSEWHERE_CHOICES 202
#define IDS_SAVE_KEPT_IN_WINDOW 203
#define IDS_SAVE_DIALOG_TITLE 204
#define IDS_SAVE_FILE_FILTER 205
#define IDS_LOAD_NOT_READ 206
#define IDS_LOAD_CHOICES 207
// A second start whose running program does not answer.
#define IDS_INSTANCE_NO_ANSWER 210
#define IDS_INSTANCE_NO_ANSWER_MORE 211
#define IDS_START_FAILED 220
