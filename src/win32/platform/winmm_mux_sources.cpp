// The mixer API behind WinmmMuxSources. A MUX selects one input; a MIXER control may record
// from several, and choosing a default there leaves the chosen one alone selected too.
#include "platform/winmm_mux_sources.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cwchar>
#include <optional>

#include "win32/text.h"

namespace win32 {
namespace {

// More items than any card has: a driver that reports this many is not believed.
constexpr DWORD kMostItems = 256;

// The first mixer, closed when the holder goes.
class OpenMixer {
 public:
  OpenMixer() {
    if (mixerGetNumDevs() == 0) return;
    if (mixerOpen(&mixer_, 0, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) mixer_ = nullptr;
  }
  OpenMixer(const OpenMixer&) = delete;
  OpenMixer& operator=(const OpenMixer&) = delete;
  ~OpenMixer() {
    if (mixer_) mixerClose(mixer_);
  }
  explicit operator bool() const { return mixer_ != nullptr; }
  HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

 private:
  HMIXER mixer_ = nullptr;
};

std::optional<MIXERCONTROLW> ControlOfType(HMIXEROBJ mixer, DWORD lineId, DWORD type) {
  MIXERCONTROLW control{};
  control.cbStruct = sizeof(control);
  MIXERLINECONTROLSW query{};
  query.cbStruct = sizeof(query);
  query.dwLineID = lineId;
  query.dwControlType = type;
  query.cControls = 1;
  query.cbmxctrl = sizeof(control);
  query.pamxctrl = &control;
  if (mixerGetLineControlsW(mixer, &query,
                            MIXER_GETLINECONTROLSF_ONEBYTYPE | MIXER_OBJECTF_HMIXER) !=
      MMSYSERR_NOERROR) {
    return std::nullopt;
  }
  if (control.cMultipleItems == 0 || control.cMultipleItems > kMostItems) return std::nullopt;
  return control;
}

// The recording selector: the wave-in destination's MUX, or its MIXER where it has no MUX.
std::optional<MIXERCONTROLW> Selector(HMIXEROBJ mixer) {
  MIXERLINEW line{};
  line.cbStruct = sizeof(line);
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  if (mixerGetLineInfoW(mixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_HMIXER) !=
      MMSYSERR_NOERROR) {
    return std::nullopt;
  }
  if (auto mux = ControlOfType(mixer, line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX)) return mux;
  return ControlOfType(mixer, line.dwLineID, MIXERCONTROL_CONTROLTYPE_MIXER);
}

// The control's details for every item, as if its channels were one.
template <class Detail>
MIXERCONTROLDETAILS Details(const MIXERCONTROLW& control, std::vector<Detail>& items) {
  items.assign(control.cMultipleItems, Detail{});
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof(details);
  details.dwControlID = control.dwControlID;
  details.cChannels = 1;
  details.cMultipleItems = control.cMultipleItems;
  details.cbDetails = sizeof(Detail);
  details.paDetails = items.data();
  return details;
}

std::vector<MIXERCONTROLDETAILS_BOOLEAN> Selection(HMIXEROBJ mixer, const MIXERCONTROLW& control) {
  std::vector<MIXERCONTROLDETAILS_BOOLEAN> selected;
  MIXERCONTROLDETAILS details = Details(control, selected);
  if (mixerGetControlDetailsW(mixer, &details,
                              MIXER_GETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER) !=
      MMSYSERR_NOERROR) {
    selected.clear();
  }
  return selected;
}

// What kind of input the item is, from the source line it names.
platform::SourceHint HintOfLine(HMIXEROBJ mixer, DWORD lineId) {
  MIXERLINEW line{};
  line.cbStruct = sizeof(line);
  line.dwLineID = lineId;
  if (mixerGetLineInfoW(mixer, &line, MIXER_GETLINEINFOF_LINEID | MIXER_OBJECTF_HMIXER) !=
      MMSYSERR_NOERROR) {
    return platform::SourceHint::Unknown;
  }
  switch (line.dwComponentType) {
    case MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE:
      return platform::SourceHint::Microphone;
    case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
    case MIXERLINE_COMPONENTTYPE_SRC_ANALOG:
      return platform::SourceHint::Loopback;
    default:
      return platform::SourceHint::Line;
  }
}

// "0", "1", ... as an index below `count`; nothing for anything else.
std::optional<DWORD> IndexOf(const std::string& id, DWORD count) {
  if (id.empty() || id.size() > 3) return std::nullopt;
  DWORD index = 0;
  for (char digit : id) {
    if (digit < '0' || digit > '9') return std::nullopt;
    index = index * 10 + static_cast<DWORD>(digit - '0');
  }
  if (id.size() > 1 && id.front() == '0') return std::nullopt;  // one spelling per index
  if (index >= count) return std::nullopt;
  return index;
}

}  // namespace

std::vector<platform::CaptureSource> WinmmMuxSources::Sources() {
  std::vector<platform::CaptureSource> sources;
  OpenMixer mixer;
  if (!mixer) return sources;
  const std::optional<MIXERCONTROLW> selector = Selector(mixer.Object());
  if (!selector) return sources;
  std::vector<MIXERCONTROLDETAILS_LISTTEXTW> texts;
  MIXERCONTROLDETAILS details = Details(*selector, texts);
  if (mixerGetControlDetailsW(mixer.Object(), &details,
                              MIXER_GETCONTROLDETAILSF_LISTTEXT | MIXER_OBJECTF_HMIXER) !=
      MMSYSERR_NOERROR) {
    return sources;
  }
  for (DWORD i = 0; i < texts.size(); ++i) {
    const MIXERCONTROLDETAILS_LISTTEXTW& text = texts[i];
    platform::CaptureSource source;
    source.id = std::to_string(i);
    // The driver need not end a full-length name.
    source.name = Utf8(std::wstring_view(text.szName, wcsnlen(text.szName, MIXER_LONG_NAME_CHARS)));
    source.hint = HintOfLine(mixer.Object(), text.dwParam1);
    sources.push_back(std::move(source));
  }
  return sources;
}

std::optional<std::string> WinmmMuxSources::DefaultId() {
  OpenMixer mixer;
  if (!mixer) return std::nullopt;
  const std::optional<MIXERCONTROLW> selector = Selector(mixer.Object());
  if (!selector) return std::nullopt;
  const std::vector<MIXERCONTROLDETAILS_BOOLEAN> selected = Selection(mixer.Object(), *selector);
  for (DWORD i = 0; i < selected.size(); ++i) {
    if (selected[i].fValue) return std::to_string(i);
  }
  return std::nullopt;
}

bool WinmmMuxSources::SetDefault(const std::string& id) {
  OpenMixer mixer;
  if (!mixer) return false;
  const std::optional<MIXERCONTROLW> selector = Selector(mixer.Object());
  if (!selector) return false;
  const std::optional<DWORD> index = IndexOf(id, selector->cMultipleItems);
  if (!index) return false;
  std::vector<MIXERCONTROLDETAILS_BOOLEAN> selected;
  MIXERCONTROLDETAILS details = Details(*selector, selected);
  selected[*index].fValue = TRUE;
  return mixerSetControlDetails(mixer.Object(), &details,
                                MIXER_SETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER) ==
         MMSYSERR_NOERROR;
}

}  // namespace win32
