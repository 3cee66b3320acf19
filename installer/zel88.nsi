; The Windows installer of one kind of the plug-in. makensis defines:
;   KIND    x86 or x64
;   BUILD   the folder with ZEL-88.dll and def.z8a
;   SOURCE  the source folder (presets/controlmap.txt)
;   OUTFILE the installer to write
; The module goes into a VST folder the user picks, its factory bank into Zel88fx beside it; the
; controller map and the uninstaller go into the install folder, whose path is written as
; "InstallDir" under HKCU\Software\Velmora\Zel-88. Silent installs (/S) take /VSTDIR=<folder>
; and /D=<install folder> from the command line.
Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Zel-88"
!define SETTINGS_KEY "Software\Velmora\Zel-88"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zel-88"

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
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (${KIND})"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "VstFolder" "$VstDir"
SectionEnd

Section "Uninstall"
  ReadRegStr $VstDir HKCU "${UNINSTALL_KEY}" "VstFolder"
  ${If} $VstDir != ""
    Delete "$VstDir\ZEL-88.dll"
    Delete "$VstDir\Zel88fx\def.z8a"
    RMDir "$VstDir\Zel88fx"
  ${EndIf}
  Delete "$INSTDIR\controlmap.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "InstallDir"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
