; The Windows installer of one kind of the plug-in. makensis defines:
;   KIND    x86 or x64
;   BUILD   the folder with ZEL-88.dll and def.z8a
;   SOURCE  the source folder (presets/controlmap.txt)
;   OUTFILE the installer to write
; The module goes into a VST folder the user picks, its factory bank into Zel88fx beside it; the
; controller map and the uninstaller of the kind go into the install folder, whose path is
; written as "InstallDir" under HKCU\Software\Velmora\Zel-88. Silent installs (/S) take
; /VSTDIR=<folder> and /D=<install folder> from the command line.
; Each kind has its own uninstall entry and uninstaller and removes only its own files; a file
; that the other kind's entry names too (both kinds in one folder) stays for the last one, and
; so does "InstallDir", which is handed to the other kind's install folder when it named this one.
Unicode true
ManifestLongPathAware true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Zel-88"
!define SETTINGS_KEY "Software\Velmora\Zel-88"
!define UNINSTALLS "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALLS}\Zel-88 (${KIND})"
!define UNINSTALLER "uninstall-${KIND}.exe"
!if ${KIND} == "x64"
  !define OTHER_UNINSTALL_KEY "${UNINSTALLS}\Zel-88 (x86)"
!else
  !define OTHER_UNINSTALL_KEY "${UNINSTALLS}\Zel-88 (x64)"
!endif

Name "${PRODUCT} (${KIND})"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!if ${KIND} == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES32\${PRODUCT}"
!endif

Var VstDir
Var OtherVstDir
Var OtherInstDir
Var Setting

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "VST folder"
!define MUI_PAGE_HEADER_SUBTEXT "The folder where your host looks for ${KIND} VST plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "ZEL-88.dll and its factory bank (in Zel88fx) go into this folder. Choose the VST folder your host scans for ${KIND} plug-ins."
!define MUI_DIRECTORYPAGE_VARIABLE $VstDir
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Install folder"
!define MUI_PAGE_HEADER_SUBTEXT "The folder for the controller map and the uninstaller."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
!if ${KIND} == "x64"
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "This is the 64-bit ${PRODUCT}; Windows here is 32-bit." /SD IDOK
    Abort
  ${EndIf}
  StrCpy $VstDir "$PROGRAMFILES64\VSTPlugins"
!else
  StrCpy $VstDir "$PROGRAMFILES32\VSTPlugins"
!endif
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/VSTDIR=" $1
  ${IfNot} ${Errors}
    StrCpy $VstDir $1
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$VstDir"
  File "${BUILD}\ZEL-88.dll"
  SetOutPath "$VstDir\Zel88fx"
  File "${BUILD}\def.z8a"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\presets\controlmap.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (${KIND})"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "VstFolder" "$VstDir"
SectionEnd

Section "Uninstall"
  ReadRegStr $VstDir HKCU "${UNINSTALL_KEY}" "VstFolder"
  ReadRegStr $OtherInstDir HKCU "${OTHER_UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $OtherVstDir HKCU "${OTHER_UNINSTALL_KEY}" "VstFolder"
  ${If} $VstDir != ""
  ${AndIf} $VstDir != $OtherVstDir
    Delete "$VstDir\ZEL-88.dll"
    Delete "$VstDir\Zel88fx\def.z8a"
    RMDir "$VstDir\Zel88fx"
  ${EndIf}
  ${If} $INSTDIR != $OtherInstDir
    Delete "$INSTDIR\controlmap.txt"
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ReadRegStr $Setting HKCU "${SETTINGS_KEY}" "InstallDir"
  ${If} $OtherInstDir == ""
    DeleteRegValue HKCU "${SETTINGS_KEY}" "InstallDir"
    DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  ${ElseIf} $Setting == $INSTDIR
    WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$OtherInstDir"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
