// The settings slots that the settings facade answers: the host-command
// object derives from this and hands it its facade.
#pragma once

#include <utility>

#include "frame/lifeline.h"
#include "hostcommand/host_command_bases.h"
#include "hostcommand/settings_facade.h"

// Binds each settings slot to its row of the facade. A slot keeps no state of its own: it passes
// the row and the host's argument to facadeGet or facadeSet, which hold the call open, fetch the
// derived object's facade and return its status unchanged. The compiler checks the value type but
// not the choice of row, so a slot given another row of the same type would still compile and
// reach the wrong setting.
class SettingsFacadeSlots : public HostCommandSlots {
public:
    // The facade does the null check, so the slots pass the pointer on as it is. A row may carry a
    // preset that is written before the read, so after a failing status the host's variable can
    // already differ from what the host put there.
    int getVOIPRing(int* value) override { return facadeGet(dm::facade::VOIPRing, value); }
    // Getter and setter choose their path separately, by feature report and by output report, so
    // one device may answer the read over the vendor usage and take the write over ZT. With a row
    // of form Enumeration, a host 2 goes out as 3 on the vendor path but as 2 over ZT.
    int setVOIPRing(int value) override { return facadeSet(dm::facade::VOIPRing, value); }
    int getVOIPBandwidth(int* value) override { return facadeGet(dm::facade::VOIPBandwidth, value); }
    int setVOIPBandwidth(int value) override { return facadeSet(dm::facade::VOIPBandwidth, value); }
    int getVOIPRingVolume(int* value) override { return facadeGet(dm::facade::VOIPRingVolume, value); }
    int setVOIPRingVolume(int value) override { return facadeSet(dm::facade::VOIPRingVolume, value); }
    int getVOIPToneControl(int* value) override { return facadeGet(dm::facade::VOIPToneControl, value); }
    int setVOIPToneControl(int value) override { return facadeSet(dm::facade::VOIPToneControl, value); }
    int getPSTNRing(int* value) override { return facadeGet(dm::facade::PSTNRing, value); }
    int setPSTNRing(int value) override { return facadeSet(dm::facade::PSTNRing, value); }
    int getPSTNBandwidth(int* value) override { return facadeGet(dm::facade::PSTNBandwidth, value); }
    int setPSTNBandwidth(int value) override { return facadeSet(dm::facade::PSTNBandwidth, value); }
    int getPSTNRingVolume(int* value) override { return facadeGet(dm::facade::PSTNRingVolume, value); }
    int setPSTNRingVolume(int value) override { return facadeSet(dm::facade::PSTNRingVolume, value); }
    int getPSTNToneControl(int* value) override { return facadeGet(dm::facade::PSTNToneControl, value); }
    int setPSTNToneControl(int value) override { return facadeSet(dm::facade::PSTNToneControl, value); }
    int getMobileRing(int* value) override { return facadeGet(dm::facade::MobileRing, value); }
    int setMobileRing(int value) override { return facadeSet(dm::facade::MobileRing, value); }
    int getMobileBandwidth(int* value) override { return facadeGet(dm::facade::MobileBandwidth, value); }
    int setMobileBandwidth(int value) override { return facadeSet(dm::facade::MobileBandwidth, value); }
    int getMobileRingVolume(int* value) override { return facadeGet(dm::facade::MobileRingVolume, value); }
    int setMobileRingVolume(int value) override { return facadeSet(dm::facade::MobileRingVolume, value); }
    // Separate from advanceExtGetMuteTone below, which has its own row, AdvanceMuteTone; a change
    // to one row leaves the other slot pair as it was.
    int deviceSettingsGetMuteTone(int* value) override { return facadeGet(dm::facade::MuteTone, value); }
    int deviceSettingsSetMuteTone(int value) override { return facadeSet(dm::facade::MuteTone, value); }
    int getToneVolume(int* value) override { return facadeGet(dm::facade::ToneVolume, value); }
    int setToneVolume(int value) override { return facadeSet(dm::facade::ToneVolume, value); }
    int getMuteToneVolume(int* value) override { return facadeGet(dm::facade::MuteToneVolume, value); }
    int setMuteToneVolume(int value) override { return facadeSet(dm::facade::MuteToneVolume, value); }
    int getActiveCallRing(int* value) override { return facadeGet(dm::facade::ActiveCallRing, value); }
    int setActiveCallRing(int value) override { return facadeSet(dm::facade::ActiveCallRing, value); }
    int getPowerMode(int* value) override { return facadeGet(dm::facade::PowerMode, value); }
    int setPowerMode(int value) override { return facadeSet(dm::facade::PowerMode, value); }
    int getPhoneLine(int* value) override { return facadeGet(dm::facade::PhoneLine, value); }
    int setPhoneLine(int value) override { return facadeSet(dm::facade::PhoneLine, value); }
    // From here the rows carry bool, and the row's form decides what the device sees. FlagButton,
    // for one, writes 1 for on and 2 for off, so off is not sent as 0.
    int getOTAEnabled(bool* on) override { return facadeGet(dm::facade::OTAEnabled, on); }
    int setOTAEnabled(bool on) override { return facadeSet(dm::facade::OTAEnabled, on); }
    int getQuickraiseEnabled(bool* on) override { return facadeGet(dm::facade::QuickraiseEnabled, on); }
    int setQuickraiseEnabled(bool on) override { return facadeSet(dm::facade::QuickraiseEnabled, on); }
    int getBTInterfaceEnabled(bool* on) override { return facadeGet(dm::facade::BTInterfaceEnabled, on); }
    int setBTInterfaceEnabled(bool on) override { return facadeSet(dm::facade::BTInterfaceEnabled, on); }
    int getBTAutoConnectEnabled(bool* on) override { return facadeGet(dm::facade::BTAutoConnectEnabled, on); }
    int setBTAutoConnectEnabled(bool on) override { return facadeSet(dm::facade::BTAutoConnectEnabled, on); }
    int getACLPollingEnabled(bool* on) override { return facadeGet(dm::facade::ACLPollingEnabled, on); }
    int setACLPollingEnabled(bool on) override { return facadeSet(dm::facade::ACLPollingEnabled, on); }
    int getBTVoiceCommandEnabled(bool* on) override { return facadeGet(dm::facade::BTVoiceCommandEnabled, on); }
    int setBTVoiceCommandEnabled(bool on) override { return facadeSet(dm::facade::BTVoiceCommandEnabled, on); }
    int getA2DPEnabled(bool* on) override { return facadeGet(dm::facade::A2DPEnabled, on); }
    int setA2DPEnabled(bool on) override { return facadeSet(dm::facade::A2DPEnabled, on); }

    // IAdvanceSettings
    int getDialTone(bool* on) override { return facadeGet(dm::facade::DialTone, on); }
    // The ZT path of this row and of AudioSensing goes through the IAdvanceSettings table, which
    // the facade can be built without; a device lacking the usage then gets 5.
    int setDialTone(bool on) override { return facadeSet(dm::facade::DialTone, on); }
    int getAudioSensing(bool* on) override { return facadeGet(dm::facade::AudioSensing, on); }
    int setAudioSensing(bool on) override { return facadeSet(dm::facade::AudioSensing, on); }
    // IAdvanceSettingsExt
    int getNoiseBlock(bool* on) override { return facadeGet(dm::facade::NoiseBlock, on); }
    // This row has the same type as the DialTone and AudioSensing rows but no ZT path to fall back
    // on, so the device must declare the usage in the output report for the write to go out.
    int setNoiseBlock(bool on) override { return facadeSet(dm::facade::NoiseBlock, on); }
    // The slot belongs to IAdvanceSettingsExt, yet its row is an IntSetting, so the ZT path calls
    // into the IDeviceSettings table.
    int advanceExtGetMuteTone(int* tone) override { return facadeGet(dm::facade::AdvanceMuteTone, tone); }
    int advanceExtSetMuteTone(int tone) override { return facadeSet(dm::facade::AdvanceMuteTone, tone); }
    // The only row here whose ZT path runs through IZTCommands; it depends on that table being
    // given to the facade, whatever the other two tables are.
    int getVolumeTone(int* value) override { return facadeGet(dm::facade::VolumeTone, value); }
    int setVolumeTone(int value) override { return facadeSet(dm::facade::VolumeTone, value); }
    // The row fixes the value type as uint16_t, so the host's variable must be exactly that wide;
    // an int pointer would not convert.
    int getMuteReminderInterval(uint16_t* interval) override {
        return facadeGet(dm::facade::MuteReminderInterval, interval);
    }
    int setMuteReminderInterval(uint16_t interval) override {
        return facadeSet(dm::facade::MuteReminderInterval, interval);
    }
    // From here on the rows have no ZT path: without the vendor usage, the answer is the row's
    // withoutUsage status.
    int getMultiBandExpander(int* value) override { return facadeGet(dm::facade::MultiBandExpander, value); }
    int setMultiBandExpander(int value) override { return facadeSet(dm::facade::MultiBandExpander, value); }
    int getDECTDensity(int* value) override { return facadeGet(dm::facade::DECTDensity, value); }
    int setDECTDensity(int value) override { return facadeSet(dm::facade::DECTDensity, value); }
    // The setter stands before the getter in this group without effect, since an override takes
    // the slot position that its base declares.
    int setVOIPRxToPSTNMix(bool on) override { return facadeSet(dm::facade::VOIPRxToPSTNMix, on); }
    int getVOIPRxToPSTNMix(bool* on) override { return facadeGet(dm::facade::VOIPRxToPSTNMix, on); }
    int setVOIPSoftMute(bool on) override { return facadeSet(dm::facade::VOIPSoftMute, on); }
    int getVOIPSoftMute(bool* on) override { return facadeGet(dm::facade::VOIPSoftMute, on); }
    int setVOIPAudioToPSTNMix(bool on) override { return facadeSet(dm::facade::VOIPAudioToPSTNMix, on); }
    int getVOIPAudioToPSTNMix(bool* on) override { return facadeGet(dm::facade::VOIPAudioToPSTNMix, on); }
    int getBaseRingerVolume(int* volume) override { return facadeGet(dm::facade::BaseRingerVolume, volume); }
    int setBaseRingerVolume(int volume) override { return facadeSet(dm::facade::BaseRingerVolume, volume); }

protected:
    // Asked for again on every get and set, after enterSlot; the reference is not kept between
    // calls, but must stay valid until the call returns.
    virtual dm::SettingsFacade& settingsFacade() = 0;
    // The slot's call in progress, held while it runs (the owner's end waits
    // for it); none without an owner that ends so.
    virtual dm::Lifeline::Use enterSlot() { return {}; }

private:
    // A template so that one body serves the int, bool and uint16_t rows and their different ZT
    // tables. The row is forwarded by reference, not copied.
    template <class... Args>
    int facadeGet(Args&&... args) {
        // Taken before settingsFacade() and given a name, so that it lives until the facade's
        // status has been computed. An unnamed result would be released at the end of this
        // statement, and the owner's end could then overtake the call.
        const auto inCall = enterSlot();
        return settingsFacade().get(std::forward<Args>(args)...);
    }
    template <class... Args>
    int facadeSet(Args&&... args) {
        const auto inCall = enterSlot();
        // The value type is deduced from the row alone, and the argument is converted to it.
        return settingsFacade().set(std::forward<Args>(args)...);
    }
};
