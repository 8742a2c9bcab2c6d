; Tavik's installer, for one user and without administrator rights: the program goes into the
; user's own programs folder (%LOCALAPPDATA%\Programs\Tavik), with a shortcut in the user's
; Start menu, an optional start at log-on, and an uninstaller registered for the user alone.
;
; scripts/release.sh builds it from a clean export of the tree and passes, with -D:
;   VERSION       the version as the operator reads it ("5.04", the project's VERSION)
;   VERSION_QUAD  the same as four numbers for the version resource ("5.4.0.0")
;   FILES         the folder with what is installed: tavik.exe, Default Reasons.r, ReadMe.txt
;                 and, with WITH_SNAP defined, Snap.wav
;   LICENSE       the licence text shown on the licence page
;   ICON          the program's icon, for the installer and the uninstaller
;   OUTFILE       where the installer is written
;   SIGN          (when signing) a command that signs the file it is given, in place: it signs
;                 the uninstaller before the installer takes it in
;
; Switches for an unattended run (with /S):
;   tavik-<version>-setup.exe /S [/RUNATLOGON] [/D=<folder>]
;   Uninstall.exe /S [/REMOVESETTINGS]
; A silent run that cannot finish (Tavik is running from the installation folder) changes
; nothing and ends with exit code 2.

!ifndef VERSION | VERSION_QUAD | FILES | LICENSE | ICON | OUTFILE
  !error "build the installer with scripts/release.sh"
!endif

Unicode true
; tavik.exe is a 64-bit program; a 64-bit installer runs wherever it does.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

; Libraries from the system folder only: NSIS 3.08's own start (the stub's WinMain, in the
; installer and the uninstaller alike) calls SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
; before anything else, and on a Windows 7 without it loads its system libraries (uxtheme,
; userenv, setupapi, ...) from the system folder by full path first; plug-ins come from its
; own private temporary folder by full path. So nothing is added here, and no plug-in is used.

!ifdef SIGN
  ; Signed before it is packed, so the uninstaller written at installation carries the
  ; signature intact.
  !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavik"
; The log-on start is the very value Tavik's own Prefs > Run On Startup writes and reads: the
; row kRunAtLogon of src/common/settings_table.h, the value "Tavik" in the user's run list, the
; program's full path in double quotes. Written the same way, Tavik shows the menu entry
; ticked. The host test SettingsTable.TheInstallerStartsAtLogOnUnderTheNameTheProgramReads
; fails when RUN_KEY or RUN_VALUE here and that row disagree.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Tavik"
!define RUN_COMMAND '"$INSTDIR\tavik.exe"'
; Where Tavik keeps the operator's settings: the preferences under Vardex, the log server's
; login under Tavik (src/common/product.h).
!define SETTINGS_KEY "Software\VB and VBA Program Settings"
!define LIST_FILE "Default Reasons.r"

Name "Tavik ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tavik"
; A second installation goes where the first one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tavik ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "Tavik"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tavik ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Corvessa"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) Corvessa"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_COMPONENTSPAGE_TEXT_TOP \
  "Tavik is installed for you alone. Tick the option to have Windows start it whenever you log on (Prefs > Run On Startup in Tavik switches it later)."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavik.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Tavik now"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP \
  "Your settings stay for a later installation unless you tick the option. A Default Reasons.r you changed, and the lists you saved in Tavik's folder, always stay."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Waits, with the operator, until tavik.exe of the installation folder no longer runs. A
; running program's file cannot be opened for writing (Windows, and Wine, hold its image), so
; that is the question asked; it finds this copy only, not one started from somewhere else.
; Silent, nothing is asked: the run ends with exit code 2 before anything has changed.
!macro DEFINE_WAIT_FOR_TAVIK prefix
Function ${prefix}WaitForTavikClosed
  Push $0
  retry:
    IfFileExists "$INSTDIR\tavik.exe" 0 closed
    ClearErrors
    FileOpen $0 "$INSTDIR\tavik.exe" a
    IfErrors running
    FileClose $0
    Goto closed
  running:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Tavik is running. Close it (File > Exit, or Exit in its tray icon's menu), then press Retry." \
      /SD IDCANCEL IDRETRY retry
    DetailPrint "Tavik is still running from $INSTDIR; nothing was changed."
    SetErrorLevel 2
    Quit
  closed:
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_FOR_TAVIK ""
!insertmacro DEFINE_WAIT_FOR_TAVIK "un."

Section "Tavik" SecProgram
  SectionIn RO
  Call WaitForTavikClosed
  SetOutPath "$INSTDIR"
  File "${FILES}\tavik.exe"
  File "${FILES}\ReadMe.txt"
!ifdef WITH_SNAP
  File "${FILES}\Snap.wav"
!endif
  ; The reason list is the operator's to edit where it lies: a list already there stays as
  ; it is (the uninstaller likewise removes it only while it is the one installed).
  SetOverwrite off
  File "${FILES}\${LIST_FILE}"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\Tavik.lnk" "$INSTDIR\tavik.exe" "" "$INSTDIR\tavik.exe" 0 \
    SW_SHOWNORMAL "" "Tavik ${VERSION}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tavik ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Corvessa"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavik.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Start Tavik when I log on" SecRunAtLogon
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '${RUN_COMMAND}'
SectionEnd

; Turned off on a second installation: the start of this copy goes; another copy's stays.
Section "-run at log-on off"
  ${IfNot} ${SectionIsSelected} ${SecRunAtLogon}
    ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $0 == '${RUN_COMMAND}'
      DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${EndIf}
  ${EndIf}
SectionEnd

Function .onInit
  ; The option starts as it stands: ticked when this copy already starts at log-on.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == '${RUN_COMMAND}'
    !insertmacro SelectSection ${SecRunAtLogon}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RUNATLOGON" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecRunAtLogon}
  ${EndIf}
FunctionEnd

; True ("1" on the stack) when the two files hold the same bytes. Takes the two paths.
Function un.SameBytes
  Exch $R1
  Exch
  Exch $R0
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R6 0
  ClearErrors
  FileOpen $R2 $R0 r
  IfErrors done
  FileOpen $R3 $R1 r
  IfErrors closeFirst
  FileSeek $R2 0 END $R4
  FileSeek $R3 0 END $R5
  StrCmp $R4 $R5 0 closeBoth
  FileSeek $R2 0 SET
  FileSeek $R3 0 SET
  next:
    ClearErrors
    FileReadByte $R2 $R4
    IfErrors same
    FileReadByte $R3 $R5
    IntCmp $R4 $R5 next closeBoth closeBoth
  same:
    StrCpy $R6 1
  closeBoth:
    FileClose $R3
  closeFirst:
    FileClose $R2
  done:
  StrCpy $R0 $R6
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

Section "un.Tavik" UnSecProgram
  SectionIn RO
  Call un.WaitForTavikClosed

  SetShellVarContext current
  Delete "$SMPROGRAMS\Tavik.lnk"
  ; Only a start of this copy: the value of a Tavik elsewhere stays.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == '${RUN_COMMAND}'
  ${OrIf} $0 == "$INSTDIR\tavik.exe"
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}

  Delete "$INSTDIR\tavik.exe"
  Delete "$INSTDIR\ReadMe.txt"
!ifdef WITH_SNAP
  Delete "$INSTDIR\Snap.wav"
!endif
  ; The reason list goes only while it holds what was installed; an edited list stays, and
  ; so does every list the operator saved beside it. The installed bytes travel inside this
  ; uninstaller for the comparison.
  InitPluginsDir
  SetDetailsPrint none
  File "/oname=$PLUGINSDIR\${LIST_FILE}" "${FILES}\${LIST_FILE}"
  SetDetailsPrint both
  Push "$INSTDIR\${LIST_FILE}"
  Push "$PLUGINSDIR\${LIST_FILE}"
  Call un.SameBytes
  Pop $0
  ${If} $0 == 1
    Delete "$INSTDIR\${LIST_FILE}"
  ${ElseIf} ${FileExists} "$INSTDIR\${LIST_FILE}"
    DetailPrint "Kept $INSTDIR\${LIST_FILE}: it was changed after the installation."
  ${EndIf}
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: what the operator keeps there stays, with its folder.
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Also remove my Tavik settings" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}\Vardex"
  DeleteRegKey HKCU "${SETTINGS_KEY}\Tavik"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  ; The operator's journal: only its month files, then its folders when they are empty.
  SetShellVarContext current
  Delete "$LOCALAPPDATA\Tavik\Journal\????-??.tsv"
  RMDir "$LOCALAPPDATA\Tavik\Journal"
  RMDir "$LOCALAPPDATA\Tavik"
SectionEnd

Function un.onInit
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
