// The hotkey subsystem's wiring.
#include "app/hotkey_setup.h"

namespace app {

HotkeySetup::HotkeySetup(FrmCops& cops, const Services& services, const roomlink::RoomLink& room,
                         commands::Catalogue& catalogue, std::function<void()> end)
    : mixer(services.captureSources),
      snapshot(hotkeys::SnapshotContext{services.host, services.desktop, services.clock,
                                        services.settings, services.sound, cops.watching,
                                        services.processes.ProgramFolder() + "\\Snap.wav"}),
      hotkeys(services.settings, services.host, mixer,
              hotkeys::MixerDisplay{cops.imgMic, cops.imgWave, cops.imgHold, cops.imgX,
                                    cops.menus.mnu_DisableMicWave, cops.menus.mnuDisableHotkeys},
              hotkeys::HotkeyActions{[&catalogue] { catalogue.BlockMic(); },
                                     [&catalogue] { catalogue.UnBlockMic(); },
                                     [this] { snapshot.Run(); }, [this] { Panic(); }}),
      frmHotKeys(services.host),
      frmSnapShop(services.host),
      cops_(cops),
      services_(services),
      room_(room),
      end_(std::move(end)) {
  CopsMenus& m = cops.menus;
  m.mnu_DisableMicWave.onClick = [this] { hotkeys.ToggleDisableMicWave(); };
  m.mnuDisableHotkeys.onClick = [this] { hotkeys.ToggleDisableAll(); };
  m.mnu_SnapShotDelay.onClick = [this] { snapshot.Run(); };
  m.mnuSetHotKeys.onClick = [this] {
    auto& window = frmHotKeys.Open(
        [this] { return std::make_unique<hotkeys::FrmHotKeys>(services_.host, hotkeys, cops_); });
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
  EndClient();
  if (end_) end_();
}

void HotkeySetup::EndClient() {
  const PanicTarget target =
      ChoosePanicTarget(services_.desktop, room_.RoomWindow, room_.RoomProcessId);
  if (target.process == 0) return;
  // A client about to be ended cannot take its own icon away.
  services_.tray.RemoveIconOf(target.clientWindow, 0);
  services_.processes.TerminateOwnerOf(target.room, target.clientWindow, kClientMainWindow,
                                       target.process);
}

}  // namespace app
