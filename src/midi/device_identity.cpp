/*
 * Reads the instrument's identity reply, words the captions and warnings, runs the communication
 * test and checks saved ports. The test spans three calls that share Tag: Start sets it, arriving
 * mode data changes it, and Finish evaluates it.
 */
#include "midi/device_identity.h"

#include "midi/midi_transmit.h"
#include "midi/sysex_messages.h"

namespace velmoray {

DeviceIdentity ReadDeviceIdentity(const Bytes& reply) {
    DeviceIdentity id;
    if (reply.size() < 7) return id;
    id.Korg = reply.at(6) == 0x42;
    id.Karma = id.Korg && reply.at(7) == 0x5D;
    // A shorter KARMA reply still counts as identified, but keeps channel -1 and zeros for system
    // number and version.
    if (!id.Karma || reply.size() < 13) return id;
    // A value above 15 is no single channel, so Channel stays -1.
    if (reply.at(3) <= 15) id.Channel = reply.at(3);
    id.SystemNumber = reply.at(11);
    id.Version = reply.at(13);
    return id;
}

std::string IdentityCaption(const DeviceIdentity& id) {
    if (!id.Korg) return "Device Unknown";
    std::string name = "KORG";
    if (id.Karma)
        name += std::string(" KARMA ") + " / System No." + std::to_string(id.SystemNumber) + " / Version " +
                std::to_string(id.Version);
    return name;
}

std::string OsWarningText(int version, const std::string& webAddress, const std::string& supportAddress) {
    return "The KarmaQuorvane will not work properly with Karma OS " + std::to_string(version) + "\nVisit " +
           webAddress + " to get the latest Karma OS upgrade\n or contact " + supportAddress;
}

bool CommunicationTest::Start(bool identified, MIDI_Transmit& transmit) {
    if (!identified) return false;
    // Set before sending, so that the mark cannot overwrite an answer.
    Tag = "EF";
    transmit.SendSysex(BuildModeRequest(transmit.Header()));
    return true;
}

CommunicationTest::Outcome CommunicationTest::Finish() {
    const std::string tag = Tag;
    // Cleared after copying, so a second Finish without a new test returns None.
    Tag.clear();
    if (tag == "EF") return Outcome::Silent;
    if (tag == "OK") return Outcome::Ok;
    return Outcome::None;
}

std::vector<std::string> CommunicationTest::Messages(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return {CommunicationOkText};
        case Outcome::Silent:
            return {ExclusiveFilterText, WriteGlobalText};
        default:
            return {};
    }
}

PortFallback CheckSavedPort(const std::vector<std::string>& list, int saved, const std::string& kind) {
    if (list.empty()) return {saved, {}};
    if (saved >= 0 && static_cast<std::size_t>(saved) < list.size()) return {saved, {}};
    // The list has an entry here, since the empty case returned above.
    return {0, "MIDI " + kind + " Sysex\nMidi " + kind + " Interface not set! Default to " + list.front()};
}

}  // namespace velmoray
