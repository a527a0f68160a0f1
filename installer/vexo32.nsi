; The setup program of the Windows saver, Vexo32-Setup.exe.
;
; It puts the saver that fits the system into the Windows system folder,
; where Screen Saver Settings lists it: the 64-bit build on 64-bit Windows
; (the setup itself is a 32-bit program, so it turns the file-system and
; registry redirection off for that), the 32-bit build elsewhere. It can make
; it the installing user's screen saver (keeping the choice it replaces, for
; the uninstaller to put back), registers an entry under installed apps, and
; writes an uninstaller into Program Files\Vexo32.
;
; installer/package.sh runs makensis on this script with what the saver's
; resource script says, so that nothing is written twice:
;   SAVER_NAME    the name the system lists the saver under (string 1)
;   SCR_NAME      the saver's file name (OriginalFilename)
;   VERSION       the version, as 1.2.0 (the file VERSION)
;   FILE_VERSION  the version block's file version, as 1.2.0.0
;   VERSION_TEXT  its version text, as the saver's strings give it
;   COMPANY, PRODUCT, COPYRIGHT   CompanyName, ProductName, LegalCopyright
; and the files: SCR32 and SCR64 (the two builds) with their sizes in KiB
; (SCR32_KIB, SCR64_KIB), ICON (the saver's icon
; 100 as an .ico file), LICENSE (the licence, shown on its page) and
; OUTFILE (the setup program to write); where a key is given, SIGN
; (installer/sign.sh, which signs a program in place).
;
; Command line, besides NSIS's own:
;   Vexo32-Setup.exe /S                 installs with the default choices
;   Uninstall.exe /S                    uninstalls and keeps the settings
;   Uninstall.exe /S /REMOVESETTINGS    uninstalls and removes them too
; /REMOVESETTINGS also ticks the removal on the uninstaller's page.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexo32"
!define DESKTOP_KEY "Control Panel\Desktop"
!define USER_SETTINGS_KEY "Control Panel\Screen Saver.Vexo"
!define MAKER_KEY "SOFTWARE\Omba"
!define MACHINE_SETTINGS_KEY "${MAKER_KEY}\Vexo32"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

Name "${SAVER_NAME}"
OutFile "${OUTFILE}"

; Signed: the uninstaller as makensis writes it, before it goes into the
; setup (so the one the setup writes carries the signature), and then the
; setup itself. makensis stops when signing fails.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; --- pages ---------------------------------------------------------------------

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

; Every page's show function puts the window's title back as it is
; (SetTitle, un.SetTitle): MUI gives each page a blank subcaption, which
; NSIS appends to the title, leaving it with a trailing blank.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${SAVER_NAME}, a screen saver, into the Windows system folder, where Screen Saver Settings lists it, and can make it your screen saver.$\r$\n$\r$\nIt needs administrator rights.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; The licence asks for nothing in return: the page shows it and goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "${SAVER_NAME} is free software under the MIT License:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use, copy, change and pass on ${SAVER_NAME} as the licence says. $_CLICK"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the settings of ${SAVER_NAME}"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSettings
!insertmacro MUI_PAGE_FINISH

; The uninstaller's options: the space an uninstall needs is none, which
; the page would show as "Space required: 0.0 KB" (un.ShowOptions).
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowOptions
!insertmacro MUI_UNPAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_INSTFILES
; The title once the files are done: NSIS appends this subcaption, which
; MUI leaves blank.
SubCaption 4 ": Completed"
UninstallSubCaption 2 ": Completed"

!insertmacro MUI_LANGUAGE "English"

; --- the setup's own version block: the saver's product, version and maker ---------

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "InternalName" "Vexo32-Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "Vexo32-Setup.exe"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION_TEXT}"

; --- shared by the setup and the uninstaller -----------------------------------------

; Both write to the system folder and under HKEY_LOCAL_MACHINE.
!macro REQUIRE_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "$(^Name) needs administrator rights: run this program as an administrator." /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

; On 64-bit Windows the 64-bit saver reads the 64-bit registry, and the
; entry under installed apps belongs there too.
!macro USE_NATIVE_REGISTRY
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

; File operations see the real system folder, not SysWOW64. The setting
; holds for the calling thread: sections run on a thread of their own.
!macro USE_NATIVE_FILES
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
!macroend
!macro USE_REDIRECTED_FILES
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
!macroend

!macro SET_TITLE UN CAPTION
  Function ${UN}SetTitle
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(${CAPTION})"
  FunctionEnd
!macroend
!insertmacro SET_TITLE "" ^SetupCaption
!insertmacro SET_TITLE un. ^UninstallCaption

; --- setup -----------------------------------------------------------------------------

Section "${SAVER_NAME}" SecSaver
  SectionIn RO
  !insertmacro USE_NATIVE_FILES
  SetOutPath "$SYSDIR"
  ${If} ${RunningX64}
    File "/oname=${SCR_NAME}" "${SCR64}"
  ${Else}
    File "/oname=${SCR_NAME}" "${SCR32}"
  ${EndIf}

  CreateDirectory "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${SAVER_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  ; Icon 100 of the saver: a negative index names a resource id.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\${SCR_NAME},-100"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The size in KiB of what was installed: the saver and the uninstaller.
  FileOpen $0 "$SYSDIR\${SCR_NAME}" r
  FileSeek $0 0 END $1
  FileClose $0
  FileOpen $0 "$INSTDIR\Uninstall.exe" r
  FileSeek $0 0 END $2
  FileClose $0
  IntOp $1 $1 + $2
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
  !insertmacro USE_REDIRECTED_FILES
SectionEnd

; The choice of the installing user, as Screen Saver Settings stores it: the
; long path of the saver (the system runs it with /s appended) and the
; switch that turns the screen saver on. What both were before is kept in
; the uninstall entry, so that the uninstaller can put them back.
Section "Make it the current screen saver" SecCurrent
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "$SYSDIR\${SCR_NAME}"
    ${If} ${Errors}
    ${OrIf} $0 == ""
      DeleteRegValue HKLM "${UNINSTALL_KEY}" "SavedScreenSaver"
    ${Else}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "SavedScreenSaver" $0
    ${EndIf}
    ClearErrors
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} ${Errors}
      DeleteRegValue HKLM "${UNINSTALL_KEY}" "SavedScreenSaveActive"
    ${Else}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "SavedScreenSaveActive" $1
    ${EndIf}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeCurrentSaver" 1
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\${SCR_NAME}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; Tells the running system and programs that the screen saver is on.
  System::Call "user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSaver} "The screen saver, in the Windows system folder where Screen Saver Settings lists it."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecCurrent} "Makes it your screen saver now; Screen Saver Settings can change that at any time."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  !insertmacro REQUIRE_ADMIN
  !insertmacro USE_NATIVE_REGISTRY
  StrCpy $INSTDIR "$PROGRAMFILES64\Vexo32"  ; Program Files itself on 32-bit Windows
  ; The section holds both builds; one of them is installed.
  ${If} ${RunningX64}
    SectionSetSize ${SecSaver} ${SCR64_KIB}
  ${Else}
    SectionSetSize ${SecSaver} ${SCR32_KIB}
  ${EndIf}
FunctionEnd

; The finish page's option: the saver's configuration dialog, owned by the
; desktop. Without a window on its command line the saver takes the
; foreground window as the owner, which is this setup's: the dialog would
; close with it a moment later.
Function OpenSettings
  System::Call "user32::GetDesktopWindow() p .r0"
  !insertmacro USE_NATIVE_FILES
  Exec '"$SYSDIR\${SCR_NAME}" /c:$0'
  !insertmacro USE_REDIRECTED_FILES
FunctionEnd

; --- uninstaller -----------------------------------------------------------------------

Section "un.${SAVER_NAME}" UnSecSaver
  SectionIn RO
  !insertmacro USE_NATIVE_FILES

  ; The current saver's choice, only where it names this saver: the saver
  ; chosen before the setup made this one current comes back where its file
  ; is still there, and otherwise none is chosen; the switch goes back to
  ; what it was before.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\${SCR_NAME}"
    ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadeCurrentSaver"
    ClearErrors
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "SavedScreenSaver"
    ${If} $1 = 1
    ${AndIfNot} ${Errors}
    ${AndIf} $3 != ""
    ${AndIf} ${FileExists} $3
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $3
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
    ${If} $1 = 1
      ClearErrors
      ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "SavedScreenSaveActive"
      ${If} ${Errors}
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${Else}
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $2
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ; A saver that runs at this moment goes at the next start of Windows.
  Delete /REBOOTOK "$SYSDIR\${SCR_NAME}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro USE_REDIRECTED_FILES
SectionEnd

; The stored settings: this user's display settings, and the machine-wide
; clock deviation and fine-tuning state (on 64-bit Windows also those that a
; 32-bit build of the saver kept in the 32-bit registry).
Section /o "un.Remove my settings" UnSecSettings
  DeleteRegKey HKCU "${USER_SETTINGS_KEY}"
  DeleteRegKey HKLM "${MACHINE_SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "${MAKER_KEY}"
  ${If} ${RunningX64}
    SetRegView 32
    DeleteRegKey HKLM "${MACHINE_SETTINGS_KEY}"
    DeleteRegKey /ifempty HKLM "${MAKER_KEY}"
    SetRegView 64
  ${EndIf}
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSaver} "Removes the screen saver and its entry under installed apps; where it is your screen saver, the one you had before comes back."
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} "Also removes your stored settings: block shapes, sizes, speed, colour and the clock's fine tuning."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.ShowOptions
  ShowWindow $mui.ComponentsPage.SpaceRequired ${SW_HIDE}
  Call un.SetTitle
FunctionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
  !insertmacro USE_NATIVE_REGISTRY
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
