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
#define IDS_TIP_PASTE_LOCKED 124
// The questions and the note about a slot file that could not be read or saved.
#define IDS_SAVE_NOT_SAVED 200
#define IDS_SAVE_TRY_AGAIN_CHOICES 201
#define IDS_SAVE_ELSEWHERE_CHOICES 202
#define IDS_SAVE_KEPT_IN_WINDOW 203
#define IDS_SAVE_DIALOG_TITLE 204
#define IDS_SAVE_FILE_FILTER 205
#define IDS_LOAD_NOT_READ 206
#define IDS_LOAD_CHOICES 207
// The note about slots that another program changed as well.
#define IDS_CLASH_CHANGED_BOTH 208
#define IDS_CLASH_BOTH_KEPT 209
// A second start whose running program does not answer.
#define IDS_INSTANCE_NO_ANSWER 210
#define IDS_INSTANCE_NO_ANSWER_MORE 211
// The buttons of the question after a failed save.
#define IDS_SAVE_BUTTON_TRY_AGAIN 212
#define IDS_SAVE_BUTTON_ELSEWHERE 213
#define IDS_SAVE_BUTTON_QUIT 214
#define IDS_SAVE_BUTTON_KEEP_RUNNING 215
// The title of every message the program shows.
#define IDS_MESSAGE_TITLE 219
#define IDS_START_FAILED 220
// What a failed start gives as its reason, before the system's own account.
#define IDS_REASON_NO_WINDOW_CLASS 221
#define IDS_REASON_NO_WINDOW 222
#define IDS_REASON_NO_CONTROLS 223
// The reasons a failure gives, in the order of StoreWording (store/store_wording.h).
#define IDS_REASON_CANNOT_OPEN 230
#define IDS_REASON_CANNOT_EXAMINE 231
#define IDS_REASON_CANNOT_READ 232
#define IDS_REASON_IS_FOLDER 233
#define IDS_REASON_NOT_REGULAR_FILE 234
#define IDS_REASON_NO_MEMORY_TO_READ 235
#define IDS_REASON_READ_ONLY 236
#define IDS_REASON_FOLDER_GONE 237
#define IDS_REASON_CANNOT_CREATE 238
#define IDS_REASON_CANNOT_WRITE 239
#define IDS_REASON_CANNOT_SET_PERMISSIONS 240
#define IDS_REASON_CANNOT_FLUSH 241
#define IDS_REASON_CANNOT_REPLACE 242
#define IDS_REASON_CANNOT_FOLLOW_LINK 243
#define IDS_REASON_CANNOT_CREATE_FOLDER 244
#define IDS_REASON_NO_MEMORY_TO_SAVE 245
#define IDS_REASON_NOT_REPLACING_UNREAD 246
#define IDS_REASON_SAVE_FAILED 247
#define IDS_REASON_SAVE_FAILED_WITH 248
#define IDS_REASON_CANNOT_LIST_FOLDER 249
#define IDS_REASON_CANNOT_REMOVE 250
#define IDS_REASON_INSTANCE_UNGUARDED 251
#define IDS_REASON_NAME_HELD_BY_STRANGER 252
#define IDS_REASON_INSTANCE_SILENT 254
#define IDS_REASON_CHANGED_OUTSIDE 256
// The command line's words.
#define IDS_USAGE 500
#define IDS_USAGE_ABOUT 501
#define IDS_USAGE_HELP 502
#define IDS_USAGE_VERSION 503
#define IDS_USAGE_UNKNOWN 504
#define IDS_USAGE_FILE 505
#define IDS_USAGE_MISSING_VALUE 506
// The row menu, the names of the steps Undo and Redo take, and the slot editor.
#define IDS_MENU_EDIT 300
#define IDS_MENU_CLEAR 301
#define IDS_MENU_UNDO 302
#define IDS_MENU_UNDO_STEP 303
#define IDS_MENU_REDO 304
#define IDS_MENU_REDO_STEP 305
#define IDS_MENU_EARLIER 306
#define IDS_MENU_NO_EARLIER 307
#define IDS_MENU_MOVE_UP 308
#define IDS_MENU_MOVE_DOWN 309
#define IDS_MENU_UNLOCK 310
#define IDS_MENU_LOCK_RED 311
#define IDS_MENU_LOCK_GREEN 312
#define IDS_MENU_FORGET 313
#define IDS_STEP_PASTE 320
#define IDS_STEP_EDIT 321
#define IDS_STEP_CLEAR 322
#define IDS_STEP_DROP 323
#define IDS_STEP_MOVE 324
#define IDS_STEP_LOCK 325
#define IDS_STEP_BRING_BACK 326
#define IDS_STEP_OUTSIDE 327
#define IDS_EDITOR_TITLE 330
#define IDS_EDITOR_OK 331
#define IDS_EDITOR_CANCEL 332
#define IDS_EDITOR_TEXT_NAME 333
// The tray icon's menu.
#define IDS_TRAY_SHOW 510
#define IDS_TRAY_QUIT 511
// The desktop key's note.
#define IDS_KEY_NOTE_TITLE 400
#define IDS_KEY_HELD_ELSEWHERE 401
#define IDS_KEY_UNREADABLE 402
