# Fails when a file outside src/win32 includes a Windows header, and when src/win32 uses the
# ANSI form of a Windows function, structure or message: text there crosses to Windows as
# UTF-16 only, and one A call would quietly turn every character outside the code page into "?".
#
# What counts as an ANSI form:
# - a CamelCase name ending in a lower-case letter or digit and then "A", called bare or as
#   ::Name (SendMessageA(, ::MessageBoxA(, Shell_NotifyIconA(), and the lstr*/wsprintf forms;
#   a member call (x.NameA(, p->NameA() or a namespace-qualified one (ns::NameA() is ours;
# - one of the A structures that carry text (NOTIFYICONDATAA, WNDCLASSEXA, ...);
# - a common-control message or notification of its A form (LVM_GETITEMA, TTN_GETDISPINFOA, ...).
# A name that our own sources declare ("type NameA(", "class NameA") is never flagged.

cmake_minimum_required(VERSION 3.16)

set(_fn "(^|[^A-Za-z0-9_.>:])(::)?(([A-Z][A-Za-z0-9_]*[a-z0-9]|lstr[a-z]+|wv?sprintf|CreateDC|CreateIC|ResetDC)A)[ \t]*\\(")
set(_structs "NOTIFYICONDATA|WNDCLASS|WNDCLASSEX|CHOOSECOLOR|CHOOSEFONT|OPENFILENAME|LOGFONT|ENUMLOGFONT|ENUMLOGFONTEX|TEXTMETRIC|NEWTEXTMETRIC|CREATESTRUCT|MDICREATESTRUCT|MONITORINFOEX|NONCLIENTMETRICS|MENUITEMINFO|MSGBOXPARAMS|OSVERSIONINFO|OSVERSIONINFOEX|STARTUPINFO|SHELLEXECUTEINFO|WIN32_FIND_DATA|BROWSEINFO|DEVMODE|DISPLAY_DEVICE|DOCINFO|TOOLINFO|LVITEM|LVCOLUMN|LVFINDINFO|TVITEM|TVITEMEX|TVINSERTSTRUCT|TCITEM|HDITEM|REBARBANDINFO|COMBOBOXEXITEM|NMTTDISPINFO|NMLVDISPINFO|NMTVDISPINFO|SHFILEINFO|SHFILEOPSTRUCT|HD_ITEM|LV_ITEM|TV_ITEM|TC_ITEM")
set(_struct "(^|[^A-Za-z0-9_])((${_structs})A)([^A-Za-z0-9_]|$)")
set(_msg "(^|[^A-Za-z0-9_])((LVM|LVN|TVM|TVN|TTM|TTN|HDM|HDN|TCM|CBEM|CBEN|SB|RB|RBN|TB|TBN|ACM|PSM|DTM|DTN|BCM|EM)_[A-Z0-9_]*A)([^A-Za-z0-9_]|$)")
set(_decl "(^|[^A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_:<>]*[*&]?)[ \t]+([A-Za-z0-9_]+::)*([A-Z][A-Za-z0-9_]*A)[ \t]*\\(")
set(_type "(class|struct|enum|using)[ \t]+([A-Za-z0-9_]*A)([^A-Za-z0-9_]|$)")
set(_keywords return else case throw new delete co_return co_yield goto)

# The text of a line that is code: a // comment goes.
function(code_of line out)
  string(REGEX REPLACE "//.*$" "" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Appends to `out` the names `line` declares as ours.
function(declared_in line _names_var)
  code_of("${line}" line)
  set(names ${${_names_var}})
  string(REGEX MATCHALL "${_decl}" hits "${line}")
  foreach(hit ${hits})
    string(REGEX MATCH "${_decl}" ignored "${hit}")
    list(FIND _keywords "${CMAKE_MATCH_2}" keyword)
    if(keyword EQUAL -1)
      list(APPEND names "${CMAKE_MATCH_4}")
    endif()
  endforeach()
  string(REGEX MATCHALL "${_type}" hits "${line}")
  foreach(hit ${hits})
    string(REGEX MATCH "${_type}" ignored "${hit}")
    list(APPEND names "${CMAKE_MATCH_2}")
  endforeach()
  set(${_names_var} ${names} PARENT_SCOPE)
endfunction()

# The ANSI forms `line` uses, apart from the names in `ours`.
function(ansi_in line _ours_var out)
  code_of("${line}" line)
  set(found "")
  foreach(pattern _fn _struct _msg)
    string(REGEX MATCHALL "${${pattern}}" hits "${line}")
    foreach(hit ${hits})
      string(REGEX MATCH "${${pattern}}" ignored "${hit}")
      if(pattern STREQUAL "_fn")
        set(name "${CMAKE_MATCH_3}")
      else()
        set(name "${CMAKE_MATCH_2}")
      endif()
      list(FIND ${_ours_var} "${name}" own)
      if(own EQUAL -1)
        list(APPEND found "${name}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The rule first checks itself, so that a pattern broken by an edit cannot pass everything.
set(_caught
  "SendMessageA(hwnd, WM_SETTEXT, 0, 0);"
  "  const int answer = ::MessageBoxA(owner, text, title, flags);"
  "  hwnd_ = CreateWindowExA(0, kClass, caption, style, 0, 0, 0, 0, p, m, i, this);"
  "  if (RegSetValueExA(key, name, 0, REG_SZ, data, size) != ERROR_SUCCESS) return false;"
  "  return GetWindowTextA(hwnd, buffer, size);"
  "  ok = ok && Shell_NotifyIconA(NIM_ADD, &data);"
  "    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);"
  "  icon = static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, 0));"
  "  NOTIFYICONDATAA data{};"
  "  WNDCLASSEXA wc{};"
  "  CHOOSECOLORA choose{};"
  "  OPENFILENAMEA open{};"
  "  SendMessageW(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));")
set(_passed
  "    if (status == ERROR_MORE_DATA) continue;"
  "  SendMessageW(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));"
  "  NOTIFYICONDATAW data{};"
  "  const int answer = ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), flags);"
  "  peer->RedrawA(dc);"
  "  item.CaptionA();"
  "  text::CutA(value, 63);"
  "  // SendMessageA( would send the code page's bytes"
  "  RGBA(1, 2, 3, 4);"
  "void PaintA(HDC dc);"
  "  PaintA(dc);"
  "  return PaintA(dc);")
set(_sample_ours "")
foreach(line IN LISTS _passed)
  declared_in("${line}" _sample_ours)
endforeach()
# A ";" ends a list item in CMake, so the samples (like the scanned lines) come in pieces.
foreach(line IN LISTS _caught)
  if(line STREQUAL "")
    continue()
  endif()
  ansi_in("${line}" _sample_ours hit)
  if(NOT hit)
    message(FATAL_ERROR "the ANSI rule misses: ${line}")
  endif()
endforeach()
foreach(line IN LISTS _passed)
  ansi_in("${line}" _sample_ours hit)
  if(hit)
    message(FATAL_ERROR "the ANSI rule flags ${hit} in: ${line}")
  endif()
endforeach()

file(GLOB_RECURSE sources ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
set(offenders "")
foreach(file ${sources})
  if(file MATCHES "/src/win32/")
    continue()
  endif()
  file(STRINGS ${file} hits REGEX "#[ \t]*include[ \t]*[<\"](windows|winsock2|shellapi|commctrl|winhttp|mmsystem|winuser)\\.h")
  if(hits)
    list(APPEND offenders ${file})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Windows headers outside src/win32: ${offenders}")
endif()

set(ours "")
foreach(file ${sources})
  file(STRINGS ${file} lines)
  foreach(line IN LISTS lines)
    declared_in("${line}" ours)
  endforeach()
endforeach()
list(REMOVE_DUPLICATES ours)

set(ansi "")
foreach(file ${sources})
  if(NOT file MATCHES "/src/win32/")
    continue()
  endif()
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    ansi_in("${line}" ours hit)
    if(hit)
      string(REPLACE ";" ", " hit "${hit}")
      list(APPEND ansi "${file}:${number}: ${hit}")
    endif()
  endforeach()
endforeach()
if(ansi)
  string(REPLACE ";" "\n  " ansi "${ansi}")
  message(FATAL_ERROR "ANSI forms of Windows calls in src/win32 (use the W forms):\n  ${ansi}")
endif()
