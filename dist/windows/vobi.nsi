; The Windows installer: the portable program folder, installed for the
; current user or for all users, with a Start menu entry and an uninstaller
; registered with Windows. The player's settings file is never touched.
;
; makensis -DVERSION=<a.b.c.d> -DSOCIETE=<maker> -DCOPYRIGHT=<text>
;          -DFICHIERS=<install list> -DSUPPRESSIONS=<uninstall list>
;          -DSORTIE=<setup.exe> vobi.nsi

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUIT "Vobi"
!define CLE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vobi"

Name "${PRODUIT} ${VERSION}"
OutFile "${SORTIE}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${SOCIETE}\${PRODUIT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${CLE}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${CLE}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vobi.exe"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "${PRODUIT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${SOCIETE}"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de ${PRODUIT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
    !include "${FICHIERS}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Desinstaller.exe"

    CreateDirectory "$SMPROGRAMS\${SOCIETE}"
    CreateShortcut "$SMPROGRAMS\${SOCIETE}\${PRODUIT}.lnk" "$INSTDIR\vobi.exe"

    WriteRegStr SHCTX "${CLE}" "DisplayName" "${PRODUIT}"
    WriteRegStr SHCTX "${CLE}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${CLE}" "Publisher" "${SOCIETE}"
    WriteRegStr SHCTX "${CLE}" "DisplayIcon" "$INSTDIR\vobi.exe"
    WriteRegStr SHCTX "${CLE}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${CLE}" "UninstallString" '"$INSTDIR\Desinstaller.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${CLE}" "QuietUninstallString" '"$INSTDIR\Desinstaller.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${CLE}" "NoModify" 1
    WriteRegDWORD SHCTX "${CLE}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${CLE}" "EstimatedSize" $0
SectionEnd

Section Uninstall
    ; Only what the installer put there, and the files the program writes
    ; beside itself; the settings file lives in the player's own folder.
    !include "${SUPPRESSIONS}"
    Delete "$INSTDIR\ver.tmp"
    Delete "$INSTDIR\erreur.txt"
    Delete "$INSTDIR\Desinstaller.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."

    Delete "$SMPROGRAMS\${SOCIETE}\${PRODUIT}.lnk"
    RMDir "$SMPROGRAMS\${SOCIETE}"
    DeleteRegKey SHCTX "${CLE}"
SectionEnd
