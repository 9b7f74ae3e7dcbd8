; The Windows installer of Zentrix!, made by makensis from a staged folder (cmake/windows_installer.cmake):
;   makensis -DVERSION=0.1.0 -DVERSION_NUMBERS=0.1.0.0 -DSTAGE=folder -DPICTURES=pictures.nsh
;            -DICON=zentrix.ico -DOUTFILE=zentrix-setup.exe zentrix.nsi
; STAGE holds zentrix.exe, README.txt and the pictures; PICTURES the uninstaller's Delete line
; for each picture.
;
; Started as it is, it installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Zentrix; run as administrator, for every player into Program Files.
; The Start-menu shortcut (and the desktop one, when chosen) starts the game in the player's own
; folder, %LOCALAPPDATA%\Zentrix, where its high-score table scores.dat is written; the game
; finds the pictures beside zentrix.exe. The uninstaller removes the program and the shortcuts and
; leaves the players' folders with their tables. /S installs and uninstalls silently;
; /CurrentUser installs for the player alone even when run as administrator; /D=FOLDER (last on
; the command line) installs elsewhere.

Unicode true
; 64-bit stubs: zentrix.exe is a 64-bit program, and the installer runs where it runs.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Zentrix!"
!define PUBLISHER "Zentrix team"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix"
; Windows runs each StubPath here once for every player at their next sign-in: it makes the
; folder an all-players shortcut starts the game in.
!define ACTIVE_SETUP_KEY "Software\Microsoft\Active Setup\Installed Components\Zentrix"
!define SHORTCUT "Zentrix.lnk"
!define PLAYER_FOLDER_NAME "Zentrix"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; Per player unless started as administrator: asks for no rights it does not need.
RequestExecutionLevel user
ShowInstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; 1 when installing or uninstalling for every player.
Var AllPlayers
; The shortcuts' start folder: the player's own one.
Var PlayerFolder

; For every player when the installer runs with administrator rights (elevated), else for the
; player who runs it; /CurrentUser on the command line installs for the player alone, elevated
; or not.
Function .onInit
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $AllPlayers 1
  ${Else}
    StrCpy $AllPlayers 0
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${IfNot} ${Errors}
    StrCpy $AllPlayers 0
  ${EndIf}
  ; The installing player's folder, whatever the install is for.
  SetShellVarContext current
  StrCpy $PlayerFolder "$LOCALAPPDATA\${PLAYER_FOLDER_NAME}"
  ${If} $AllPlayers == 1
    SetShellVarContext all
  ${EndIf}
  ; /D= on the command line has set the folder already.
  ${If} $INSTDIR == ""
    ${If} $AllPlayers == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Zentrix"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Zentrix"
    ${EndIf}
  ${EndIf}
FunctionEnd

; A shortcut to the game that starts it in the player's folder: the folder itself for an install
; of one player; for every player %LOCALAPPDATA%\Zentrix, which Windows reads as the folder of
; whoever starts it.
!macro GameShortcut LINK
  ${If} $AllPlayers == 1
    StrCpy $OUTDIR "%LOCALAPPDATA%\${PLAYER_FOLDER_NAME}"
  ${Else}
    StrCpy $OUTDIR "$PlayerFolder"
  ${EndIf}
  CreateShortcut "${LINK}" "$INSTDIR\zentrix.exe" "" "$INSTDIR\zentrix.exe" 0 SW_SHOWNORMAL "" \
    "One-player arcade space shooter"
  SetOutPath "$INSTDIR"
!macroend

Section "Zentrix!" SectionGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}/zentrix.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/*.bmp"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$PlayerFolder"
  ${If} $AllPlayers == 1
    WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "" "${PRODUCT}"
    WriteRegExpandStr HKLM "${ACTIVE_SETUP_KEY}" "StubPath" \
      '"%SystemRoot%\System32\cmd.exe" /d /c mkdir "%LOCALAPPDATA%\${PLAYER_FOLDER_NAME}"'
    WriteRegStr HKLM "${ACTIVE_SETUP_KEY}" "Version" "${VERSION_NUMBERS}"
    WriteRegDWORD HKLM "${ACTIVE_SETUP_KEY}" "IsInstalled" 1
  ${EndIf}
  !insertmacro GameShortcut "$SMPROGRAMS\${SHORTCUT}"

  ; Apps & features: HKLM for every player, HKCU for one (SHCTX follows SetShellVarContext).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zentrix.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, of what is in the program's folder now.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SectionDesktop
  !insertmacro GameShortcut "$DESKTOP\${SHORTCUT}"
SectionEnd

; The uninstaller serves the install it sits in: every player's when the machine's uninstall
; entry names its folder.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllPlayers 1
    SetShellVarContext all
  ${Else}
    StrCpy $AllPlayers 0
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; The program and its shortcuts go; the players' folders stay, with their high-score tables and
; pictures of their own. Files a player put in the program's folder stay too, and the folder
; with them.
Section "Uninstall"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  Delete "$INSTDIR\zentrix.exe"
  Delete "$INSTDIR\README.txt"
  ; A Delete line for each picture the installer brought.
  !include "${PICTURES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $AllPlayers == 1
    DeleteRegKey HKLM "${ACTIVE_SETUP_KEY}"
  ${EndIf}
SectionEnd
