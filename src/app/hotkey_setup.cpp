// The hotkey subsystem's wiring.
#include "app/hotkey_setup.h"

namespace app {

HotkeySetup::HotkeySetup(FrmCops& cops, const Services& services, SharedValues& values,
                         roomlink::DesktopWatch& watch)
    : mixer(services.captureSources),
      snapshot(hotkeys::SnapshotContext{services.host, services.desktop, services.clock,
                                        services.settings, services.sound, cops.watching,
                                        services.processes.ProgramFolder() + "\\Snap.wav"}),
      hotkeys(services.settings, services.host, mixer,
              hotkeys::MixerDisplay{cops.imgMic, cops.imgWave, cops.imgHold, cops.imgX,
                                    cops.menus.mnu_DisableMicWave, cops.menus.mnuDisableHotkeys},
              hotkeys::HotkeyActions{[&cops] { cops.menus.Mnu_BlockMic.Click(); },
                                     [&cops] { cops.menus.Mnu_UnBlockMic.Click(); },
                                     [this] { snapshot.Run(); }, [this] { Panic(); }}),
      frmHotKeys(services.host),
      frmSnapShop(services.host),
      cops_(cops),
      services_(services),
      values_(values) {
  watch.hotkeys = [this](const std::function<bool(int)>& pressed) { return hotkeys.Fire(pressed); };
  watch.hotkeyKeys = [this] { return hotkeys.Keys(); };
  cops.loadHotkeys = [this] { hotkeys.Load(); };
  CopsMenus& m = cops.menus;
  m.mnu_DisableMicWave.onClick = [this] { hotkeys.ToggleDisableMicWave(); };
  m.mnuDisableHotkeys.onClick = [this] { hotkeys.ToggleDisableAll(); };
  m.mnu_SnapShotDelay.onClick = [this] { snapshot.Run(); };
  m.mnuSetHotKeys.onClick = [this] {
    auto& window = frmHotKeys.Open([this] {
      return std::make_unique<hotkeys::FrmHotKeys>(services_.host, hotkeys, cops_);
    });
    services_.host.Show(window);
  };
  m.mnuLoadSnapfrm.onClick = [this] {
    auto& window = frmSnapShop.Open([this] {
      return std::make_unique<hotkeys::FrmSnapShop>(services_.host, services_.settings, cops_);
    });
    services_.host.Show(window);
  };
  cops.imgMic.onClick = [this] { hotkeys.MicImageClick(); };
  cops.imgWave.onClick = [this] { hotkeys.WaveImageClick(); };
}

void HotkeySetup::Panic() {
  setting::Store stored = services_.Stored();
  stored.SetNumber(setting::kStartLeft, cops_.Left());
  stored.SetNumber(setting::kStartTop, cops_.Top());
  if (values_.InTray) services_.tray.Remove();
  if (const platform::Window client = services_.desktop.FindTopLevel(kClientMainWindow)) {
    // A client about to be ended cannot take its own icon away.
    services_.tray.RemoveIconOf(client, 0);
    if (const platform::ProcessId process = services_.desktop.OwnerProcess(client)) {
      services_.processes.Terminate(process);
    }
  }
  cops_.EndNow();
}

}  // namespace app
