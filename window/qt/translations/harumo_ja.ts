<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Phrases</name>
    <message>
        <source>(empty slot)</source>
        <translation>(空のスロット)</translation>
    </message>
    <message>
        <source>Locked: P does not replace this text.</source>
        <translation>ロック中: P でこのテキストは置き換わりません。</translation>
    </message>
    <message>
        <source>(%1 more lines)</source>
        <translation>(ほかに %1 行)</translation>
    </message>
    <message>
        <source>(%1 or more lines follow)</source>
        <translation>(ほかに %1 行以上)</translation>
    </message>
    <message>
        <source>(the text goes on)</source>
        <translation>(テキストはさらに続きます)</translation>
    </message>
    <message>
        <source>Slot %1</source>
        <translation>スロット %1</translation>
    </message>
    <message>
        <source>Slot %1: %2 — copy</source>
        <translation>スロット %1: %2 — コピー</translation>
    </message>
    <message>
        <source>Slot %1: empty — copy</source>
        <translation>スロット %1: 空 — コピー</translation>
    </message>
    <message>
        <source>Capture the clipboard into slot %1</source>
        <translation>クリップボードをスロット %1 に取り込む</translation>
    </message>
    <message>
        <source>Slot %1 lock: grey, unlocked</source>
        <translation>スロット %1 のロック: 灰色、ロックなし</translation>
    </message>
    <message>
        <source>Slot %1 lock: red</source>
        <translation>スロット %1 のロック: 赤</translation>
    </message>
    <message>
        <source>Slot %1 lock: light green</source>
        <translation>スロット %1 のロック: 薄緑</translation>
    </message>
    <message>
        <source>Take the clipboard&apos;s text into this slot, in place of its text</source>
        <translation>クリップボードのテキストをこのスロットに取り込み、スロットのテキストと置き換えます</translation>
    </message>
    <message>
        <source>This slot is locked: P does not replace its text</source>
        <translation>このスロットはロック中です: P ではテキストを置き換えません</translation>
    </message>
    <message>
        <source>Click: put this text on the clipboard</source>
        <translation>クリック: このテキストをクリップボードに入れます</translation>
    </message>
    <message>
        <source>Change the colour: grey C is unlocked; red R and light green G lock the slot</source>
        <translation>色を変える: 灰色の C はロックなし、赤の R と薄緑の G はロック</translation>
    </message>
    <message>
        <source>Move to the task tray</source>
        <translation>タスクトレイへ移動</translation>
    </message>
    <message>
        <source>Hide the window into the tray</source>
        <translation>ウィンドウをタスクトレイに隠す</translation>
    </message>
    <message>
        <source>Scratch pad (not saved)</source>
        <translation>メモ欄 (保存されません)</translation>
    </message>
    <message>
        <source>The desktop key %1 is taken by another program, so it does not bring Harumo. Another key can be chosen in date.ini, section [KEYS], key Show.</source>
        <translation>デスクトップのキー %1 は他のプログラムが使っているため、ハルモを呼び出せません。date.ini の [KEYS] の Show で別のキーを選べます。</translation>
    </message>
    <message>
        <source>date.ini names the desktop key &quot;%1&quot;, which Harumo does not know, so no key brings it. Write it as Ctrl+Alt+Ins is written.</source>
        <translation>date.ini のデスクトップのキー「%1」はハルモの知らないキーのため、どのキーでも呼び出せません。Ctrl+Alt+Ins のように書いてください。</translation>
    </message>
    <message>
        <source>Bring Harumo with the keyboard to choose a slot</source>
        <translation>ハルモをキーボードで呼び出してスロットを選ぶ</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source>cannot examine %1: %2</source>
        <translation>%1 を調べられません: %2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file</source>
        <translation>%1 はファイルではなくフォルダーです</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 は通常のファイルではありません</translation>
    </message>
    <message>
        <source>not enough memory to read %1</source>
        <translation>%1 を読むためのメモリが足りません</translation>
    </message>
    <message>
        <source>%1 is read-only</source>
        <translation>%1 は読み取り専用です</translation>
    </message>
    <message>
        <source>the folder %1 no longer exists</source>
        <translation>フォルダー %1 はもうありません</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 を作成できません: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot set the permissions of %1: %2</source>
        <translation>%1 のアクセス許可を設定できません: %2</translation>
    </message>
    <message>
        <source>cannot flush %1: %2</source>
        <translation>%1 をディスクに書き出せません: %2</translation>
    </message>
    <message>
        <source>cannot replace %1: %2</source>
        <translation>%1 を置き換えられません: %2</translation>
    </message>
    <message>
        <source>cannot follow the link %1: %2</source>
        <translation>リンク %1 をたどれません: %2</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>フォルダー %1 を作成できません: %2</translation>
    </message>
    <message>
        <source>not enough memory to save the slots to %1</source>
        <translation>スロットを %1 に保存するためのメモリが足りません</translation>
    </message>
    <message>
        <source>the file could not be read at start and is left as it was: %2</source>
        <translation>ファイルは起動時に読めなかったため、そのままにしてあります: %2</translation>
    </message>
    <message>
        <source>the file was changed by another program and could not be read, so it is left as it was: %2</source>
        <translation>ファイルは別のプログラムが変更した後に読めなかったため、そのままにしてあります: %2</translation>
    </message>
    <message>
        <source>the save failed</source>
        <translation>保存に失敗しました</translation>
    </message>
    <message>
        <source>the save failed: %1</source>
        <translation>保存に失敗しました: %1</translation>
    </message>
    <message>
        <source>cannot list the folder %1: %2</source>
        <translation>フォルダー %1 の中身を読めません: %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>the harumo running on %1 does not answer</source>
        <translation>%1 で動いているハルモが応答しません</translation>
    </message>
    <message>
        <source>harumo cannot make sure that it runs only once on %1, so this start ends: %2</source>
        <translation>%1 でハルモが一つだけ動くことを確かめられないため、この起動は終わります: %2</translation>
    </message>
    <message>
        <source>another user&apos;s program holds its name</source>
        <translation>別のユーザーのプログラムがその名前を使っています</translation>
    </message>
    <message>
        <source>another program changed %1 since it was last read</source>
        <translation>%1 は最後に読んだ後に別のプログラムが変更しました</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>ファイルまたはフォルダーがありません</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>パスの途中がフォルダーではありません</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>アクセスが拒否されました</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>ディスクが書き込み禁止です</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>名前が長すぎます</translation>
    </message>
    <message>
        <source>another program is using the file</source>
        <translation>別のプログラムがファイルを使用中です</translation>
    </message>
</context>
<context>
    <name>harumo::qt::SingleInstance</name>
    <message>
        <source>Harumo</source>
        <translation>ハルモ</translation>
    </message>
    <message>
        <source>Harumo is already running on %1, but it does not answer.</source>
        <translation>ハルモはすでに %1 で動いていますが、応答しません。</translation>
    </message>
    <message>
        <source>This start ends without opening the slots, so that nothing is overwritten. Wait a moment and start Harumo again, or end the program that does not answer.</source>
        <translation>上書きを防ぐため、スロットを開かずに終了します。しばらく待ってからもう一度ハルモを起動するか、応答しないプログラムを終了してください。</translation>
    </message>
</context>
<context>
    <name>harumo::qt::SaveFailureDialog</name>
    <message>
        <source>&amp;Try again</source>
        <translation>もう一度保存する(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Save to another file...</source>
        <translation>別のファイルに保存する(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Quit without saving</source>
        <translation>保存せずに終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Keep running</source>
        <translation>終了しない(&amp;K)</translation>
    </message>
    <message>
        <source>Harumo: cannot save</source>
        <translation>ハルモ: 保存できません</translation>
    </message>
    <message>
        <source>The slots could not be saved.</source>
        <translation>スロットを保存できませんでした。</translation>
    </message>
    <message>
        <source>File: %1
Reason: %2</source>
        <translation>ファイル: %1
理由: %2</translation>
    </message>
</context>
<context>
    <name>harumo::qt::LoadFailureDialog</name>
    <message>
        <source>&amp;Try again</source>
        <translation>もう一度読む(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Go on with empty slots</source>
        <translation>空のスロットで続ける(&amp;G)</translation>
    </message>
    <message>
        <source>Harumo: cannot read the slots</source>
        <translation>ハルモ: スロットを読めません</translation>
    </message>
    <message>
        <source>The slot file could not be read.</source>
        <translation>スロットのファイルを読めませんでした。</translation>
    </message>
    <message>
        <source>File: %1
Reason: %2

Its slots are not shown, and the file will not be overwritten.</source>
        <translation>ファイル: %1
理由: %2

そのスロットは表示されず、ファイルは上書きされません。</translation>
    </message>
</context>
<context>
    <name>harumo::qt::ClashNote</name>
    <message>
        <source>Harumo: changed in two places</source>
        <translation>ハルモ: 二か所で変更されました</translation>
    </message>
    <message>
        <source>Another program changed the slot file while these slots were changed here: %1.</source>
        <translation>ここで変更したスロットを、別のプログラムもスロットファイルで変更しました: %1。</translation>
    </message>
    <message>
        <source>The texts from here stay in the slots; the other program&apos;s texts are among each slot&apos;s earlier texts.</source>
        <translation>ここでのテキストはスロットに残り、別のプログラムのテキストは各スロットの以前のテキストに入っています。</translation>
    </message>
</context>
<context>
    <name>harumo::qt::SaveProblemNote</name>
    <message>
        <source>Harumo: not saved</source>
        <translation>ハルモ: 保存されていません</translation>
    </message>
    <message>
        <source>The slots could not be saved. They are kept in the window, and saving is tried again at the next change and when the program ends.</source>
        <translation>スロットを保存できませんでした。スロットはウィンドウに残っています。次の変更時と終了時にもう一度保存します。</translation>
    </message>
    <message>
        <source>Harumo: earlier texts not saved</source>
        <translation>ハルモ: 以前のテキストが保存されていません</translation>
    </message>
    <message>
        <source>The slots were saved, but their earlier texts and the changes that Undo takes back were not. They are kept while the program runs, and saving them is tried again at the next change.</source>
        <translation>スロットは保存しましたが、以前のテキストと元に戻せる変更は保存できませんでした。これらはプログラムの実行中は残っており、次の変更時にもう一度保存します。</translation>
    </message>
    <message>
        <source>File: %1
Reason: %2</source>
        <translation>ファイル: %1
理由: %2</translation>
    </message>
</context>
<context>
    <name>harumo::qt::Form1</name>
    <message>
        <source>Save the slots to</source>
        <translation>スロットの保存先</translation>
    </message>
    <message>
        <source>Slot files (*.ini)</source>
        <translation>スロットのファイル (*.ini)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Harumo: desktop key</source>
        <translation>ハルモ: デスクトップのキー</translation>
    </message>
</context>
<context>
    <name>RowPhrases</name>
    <message>
        <source>&amp;Edit…</source>
        <translation>編集(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>クリア(&amp;C)</translation>
    </message>
    <message>
        <source>Move u&amp;p</source>
        <translation>上へ移動(&amp;P)</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>下へ移動(&amp;D)</translation>
    </message>
    <message>
        <source>U&amp;nlock</source>
        <translation>ロック解除(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Lock: red</source>
        <translation>ロック: 赤(&amp;L)</translation>
    </message>
    <message>
        <source>Lock: &amp;green</source>
        <translation>ロック: 緑(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Forget earlier texts</source>
        <translation>以前のテキストを消去(&amp;F)</translation>
    </message>
    <message>
        <source>paste into slot %1</source>
        <translation>スロット %1 への貼り付け</translation>
    </message>
    <message>
        <source>edit of slot %1</source>
        <translation>スロット %1 の編集</translation>
    </message>
    <message>
        <source>clearing of slot %1</source>
        <translation>スロット %1 のクリア</translation>
    </message>
    <message>
        <source>drop onto slot %1</source>
        <translation>スロット %1 へのドロップ</translation>
    </message>
    <message>
        <source>move of slot %1</source>
        <translation>スロット %1 の移動</translation>
    </message>
    <message>
        <source>lock of slot %1</source>
        <translation>スロット %1 のロックの変更</translation>
    </message>
    <message>
        <source>bringing back into slot %1</source>
        <translation>スロット %1 への呼び戻し</translation>
    </message>
    <message>
        <source>change from another program</source>
        <translation>別のプログラムからの変更</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>元に戻す(&amp;U): %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>やり直す(&amp;R): %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Earlier &amp;texts</source>
        <translation>以前のテキスト(&amp;T)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(なし)</translation>
    </message>
    <message>
        <source>Slot %1</source>
        <translation>スロット %1</translation>
    </message>
    <message>
        <source>Edit slot %1</source>
        <translation>スロット %1 を編集</translation>
    </message>
    <message>
        <source>Text of slot %1</source>
        <translation>スロット %1 のテキスト</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>StartPhrases</name>
    <message>
        <source>Usage: %1 [OPTION]</source>
        <translation>使い方: %1 [オプション]</translation>
    </message>
    <message>
        <source>Twenty text slots beside the clipboard, in one small window that stays above the others.</source>
        <translation>クリップボードのそばに二十のテキストを置いておく、ほかのウィンドウより手前に出る小さなウィンドウです。</translation>
    </message>
    <message>
        <source>show this help and end</source>
        <translation>このヘルプを表示して終了する</translation>
    </message>
    <message>
        <source>show the version and end</source>
        <translation>バージョンを表示して終了する</translation>
    </message>
    <message>
        <source>%1: unknown option %2</source>
        <translation>%1: 不明なオプション %2</translation>
    </message>
    <message>
        <source>keep the slots in FILE instead of date.ini beside the program</source>
        <translation>プログラムの隣の date.ini の代わりに FILE にスロットを保存する</translation>
    </message>
    <message>
        <source>%1: the option %2 needs the name of a file</source>
        <translation>%1: オプション %2 にはファイル名が必要です</translation>
    </message>
    <message>
        <source>harumo: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>harumo: ウィンドウを表示するディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)</translation>
    </message>
    <message>
        <source>harumo: cannot open the display %1</source>
        <translation>harumo: ディスプレイ %1 を開けません</translation>
    </message>
</context>
<context>
    <name>harumo::qt::SystemTray</name>
    <message>
        <source>&amp;Show</source>
        <translation>表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
</context>
</TS>
