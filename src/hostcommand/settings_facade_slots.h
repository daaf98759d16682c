// The settings slots that the settings facade answers: the host-command
// object derives from this and hands it its facade.
#pragma once

#include "hostcommand/host_command_bases.h"
#include "hostcommand/settings_facade.h"

class SettingsFacadeSlots : public HostCommandSlots {
public:
    int getVOIPRing(int* value) override { return settingsFacade().get(dm::facade::VOIPRing, value); }
    int setVOIPRing(int value) override { return settingsFacade().set(dm::facade::VOIPRing, value); }
    int getVOIPBandwidth(int* value) override { return settingsFacade().get(dm::facade::VOIPBandwidth, value); }
    int setVOIPBandwidth(int value) override { return settingsFacade().set(dm::facade::VOIPBandwidth, value); }
    int getVOIPRingVolume(int* value) override { return settingsFacade().get(dm::facade::VOIPRingVolume, value); }
    int setVOIPRingVolume(int value) override { return settingsFacade().set(dm::facade::VOIPRingVolume, value); }
    int getVOIPToneControl(int* value) override { return settingsFacade().get(dm::facade::VOIPToneControl, value); }
    int setVOIPToneControl(int value) override { return settingsFacade().set(dm::facade::VOIPToneControl, value); }
    int getPSTNRing(int* value) override { return settingsFacade().get(dm::facade::PSTNRing, value); }
    int setPSTNRing(int value) override { return settingsFacade().set(dm::facade::PSTNRing, value); }
    int getPSTNBandwidth(int* value) override { return settingsFacade().get(dm::facade::PSTNBandwidth, value); }
    int setPSTNBandwidth(int value) override { return settingsFacade().set(dm::facade::PSTNBandwidth, value); }
    int getPSTNRingVolume(int* value) override { return settingsFacade().get(dm::facade::PSTNRingVolume, value); }
    int setPSTNRingVolume(int value) override { return settingsFacade().set(dm::facade::PSTNRingVolume, value); }
    int getPSTNToneControl(int* value) override { return settingsFacade().get(dm::facade::PSTNToneControl, value); }
    int setPSTNToneControl(int value) override { return settingsFacade().set(dm::facade::PSTNToneControl, value); }
    int getMobileRing(int* value) override { return settingsFacade().get(dm::facade::MobileRing, value); }
    int setMobileRing(int value) override { return settingsFacade().set(dm::facade::MobileRing, value); }
    int getMobileBandwidth(int* value) override { return settingsFacade().get(dm::facade::MobileBandwidth, value); }
    int setMobileBandwidth(int value) override { return settingsFacade().set(dm::facade::MobileBandwidth, value); }
    int getMobileRingVolume(int* value) override { return settingsFacade().get(dm::facade::MobileRingVolume, value); }
    int setMobileRingVolume(int value) override { return settingsFacade().set(dm::facade::MobileRingVolume, value); }
    int deviceSettingsGetMuteTone(int* value) override { return settingsFacade().get(dm::facade::MuteTone, value); }
    int deviceSettingsSetMuteTone(int value) override { return settingsFacade().set(dm::facade::MuteTone, value); }
    int getToneVolume(int* value) override { return settingsFacade().get(dm::facade::ToneVolume, value); }
    int setToneVolume(int value) override { return settingsFacade().set(dm::facade::ToneVolume, value); }
    int getMuteToneVolume(int* value) override { return settingsFacade().get(dm::facade::MuteToneVolume, value); }
    int setMuteToneVolume(int value) override { return settingsFacade().set(dm::facade::MuteToneVolume, value); }
    int getActiveCallRing(int* value) override { return settingsFacade().get(dm::facade::ActiveCallRing, value); }
    int setActiveCallRing(int value) override { return settingsFacade().set(dm::facade::ActiveCallRing, value); }
    int getPowerMode(int* value) override { return settingsFacade().get(dm::facade::PowerMode, value); }
    int setPowerMode(int value) override { return settingsFacade().set(dm::facade::PowerMode, value); }
    int getPhoneLine(int* value) override { return settingsFacade().get(dm::facade::PhoneLine, value); }
    int setPhoneLine(int value) override { return settingsFacade().set(dm::facade::PhoneLine, value); }
    int getOTAEnabled(bool* on) override { return settingsFacade().get(dm::facade::OTAEnabled, on); }
    int setOTAEnabled(bool on) override { return settingsFacade().set(dm::facade::OTAEnabled, on); }
    int getQuickraiseEnabled(bool* on) override { return settingsFacade().get(dm::facade::QuickraiseEnabled, on); }
    int setQuickraiseEnabled(bool on) override { return settingsFacade().set(dm::facade::QuickraiseEnabled, on); }
    int getBTInterfaceEnabled(bool* on) override { return settingsFacade().get(dm::facade::BTInterfaceEnabled, on); }
    int setBTInterfaceEnabled(bool on) override { return settingsFacade().set(dm::facade::BTInterfaceEnabled, on); }
    int getBTAutoConnectEnabled(bool* on) override { return settingsFacade().get(dm::facade::BTAutoConnectEnabled, on); }
    int setBTAutoConnectEnabled(bool on) override { return settingsFacade().set(dm::facade::BTAutoConnectEnabled, on); }
    int getACLPollingEnabled(bool* on) override { return settingsFacade().get(dm::facade::ACLPollingEnabled, on); }
    int setACLPollingEnabled(bool on) override { return settingsFacade().set(dm::facade::ACLPollingEnabled, on); }
    int getBTVoiceCommandEnabled(bool* on) override { return settingsFacade().get(dm::facade::BTVoiceCommandEnabled, on); }
    int setBTVoiceCommandEnabled(bool on) override { return settingsFacade().set(dm::facade::BTVoiceCommandEnabled, on); }
    int getA2DPEnabled(bool* on) override { return settingsFacade().get(dm::facade::A2DPEnabled, on); }
    int setA2DPEnabled(bool on) override { return settingsFacade().set(dm::facade::A2DPEnabled, on); }

    // IAdvanceSettings
    int getDialTone(bool* on) override { return settingsFacade().get(dm::facade::DialTone, on); }
    int setDialTone(bool on) override { return settingsFacade().set(dm::facade::DialTone, on); }
    int getAudioSensing(bool* on) override { return settingsFacade().get(dm::facade::AudioSensing, on); }
    int setAudioSensing(bool on) override { return settingsFacade().set(dm::facade::AudioSensing, on); }
    // IAdvanceSettingsExt
    int getNoiseBlock(bool* on) override { return settingsFacade().get(dm::facade::NoiseBlock, on); }
    int setNoiseBlock(bool on) override { return settingsFacade().set(dm::facade::NoiseBlock, on); }
    int advanceExtGetMuteTone(int* tone) override { return settingsFacade().get(dm::facade::AdvanceMuteTone, tone); }
    int advanceExtSetMuteTone(int tone) override { return settingsFacade().set(dm::facade::AdvanceMuteTone, tone); }
    int getVolumeTone(int* value) override { return settingsFacade().get(dm::facade::VolumeTone, value); }
    int setVolumeTone(int value) override { return settingsFacade().set(dm::facade::VolumeTone, value); }
    int getMuteReminderInterval(uint16_t* interval) override {
        return settingsFacade().get(dm::facade::MuteReminderInterval, interval);
    }
    int setMuteReminderInterval(uint16_t interval) override {
        return settingsFacade().set(dm::facade::MuteReminderInterval, interval);
    }
    int getMultiBandExpander(int* value) override { return settingsFacade().get(dm::facade::MultiBandExpander, value); }
    int setMultiBandExpander(int value) override { return settingsFacade().set(dm::facade::MultiBandExpander, value); }
    int getDECTDensity(int* value) override { return settingsFacade().get(dm::facade::DECTDensity, value); }
    int setDECTDensity(int value) override { return settingsFacade().set(dm::facade::DECTDensity, value); }
    int setVOIPRxToPSTNMix(bool on) override { return settingsFacade().set(dm::facade::VOIPRxToPSTNMix, on); }
    int getVOIPRxToPSTNMix(bool* on) override { return settingsFacade().get(dm::facade::VOIPRxToPSTNMix, on); }
    int setVOIPSoftMute(bool on) override { return settingsFacade().set(dm::facade::VOIPSoftMute, on); }
    int getVOIPSoftMute(bool* on) override { return settingsFacade().get(dm::facade::VOIPSoftMute, on); }
    int setVOIPAudioToPSTNMix(bool on) override { return settingsFacade().set(dm::facade::VOIPAudioToPSTNMix, on); }
    int getVOIPAudioToPSTNMix(bool* on) override { return settingsFacade().get(dm::facade::VOIPAudioToPSTNMix, on); }
    int getBaseRingerVolume(int* volume) override { return settingsFacade().get(dm::facade::BaseRingerVolume, volume); }
    int setBaseRingerVolume(int volume) override { return settingsFacade().set(dm::facade::BaseRingerVolume, volume); }

protected:
    virtual dm::SettingsFacade& settingsFacade() = 0;
};
