/*
 * Turns a running game into JSON text and back, refusing a text whose values do not fit together.
 * Writing goes through the world part by part, and each part has a matching read function that
 * expects the same keys and list lengths. A Reader checks the members of one object and keeps the
 * first reason for refusal; nested objects get a Reader of their own, whose reason is handed to
 * the outer one. Loading fills local objects first and assigns them to the world only when no
 * reason was found, so a refused text leaves the world as it was.
 */
#include "world/WorldSave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "world/GameWorld.h"
#include "world/Tuning.h"

namespace WorldSave {

namespace {

// A week of play; anything beyond is not a clock this game wrote.
constexpr double longestPlay = 7.0 * 24.0 * 3600.0;
// Far beyond any tuning's infection, meter or link count.
constexpr double largestAmount = 1.0e6;

using Value = rapidjson::Value;
using Vantric::JSONWriter;

// Also takes the records' floats, which widen to double without loss.
void WriteNumber(JSONWriter::Writer& w, const char* key, double value)
{
    w.Key(key);
    w.Double(value);
}

void WriteInt(JSONWriter::Writer& w, const char* key, int value)
{
    w.Key(key);
    w.Int(value);
}

void WriteBool(JSONWriter::Writer& w, const char* key, bool value)
{
    w.Key(key);
    w.Bool(value);
}

// Serves fixed arrays such as the neighbour counts as well as lists that grow, such as the fairy
// rooms. No count is written; the length of the JSON list is the count.
template <typename Ints>
void WriteInts(JSONWriter::Writer& w, const char* key, const Ints& values)
{
    w.Key(key);
    w.StartArray();
    for (int value : values) {
        w.Int(value);
    }
    w.EndArray();
}

// Takes a pointer and a count so that both std::array data and the plain array of objective locks
// can be passed. Reader::Bools accepts the list only at exactly the count it is given, so both
// sides must change together.
void WriteBools(JSONWriter::Writer& w, const char* key, const bool* values, int count)
{
    w.Key(key);
    w.StartArray();
    for (int i = 0; i < count; ++i) {
        w.Bool(values[i]);
    }
    w.EndArray();
}

// Reads members of one object, keeping the first reason a value is refused;
// later reads after a refusal do nothing.
class Reader {
public:
    explicit Reader(const Value& object) : object(object) {}

    const std::string& Refusal() const { return refusal; }

    void Bool(const char* key, bool& out)
    {
        const Value& value = Vantric::Json::Member(object, key);
        if (Open() && !value.IsBool()) {
            Refuse(key, "is not true or false");
        } else if (Open()) {
            out = value.GetBool();
        }
    }
    void Number(const char* key, double low, double high, float& out)
    {
        // Being a double, `read` selects the overload below instead of calling this one again. It
        // starts from `out`, so after a refusal the cast puts the old value back.
        double read = out;
        Number(key, low, high, read);
        out = static_cast<float>(read);
    }
    void Number(const char* key, double low, double high, double& out)
    {
        const Value& value = Vantric::Json::Member(object, key);
        // The type test comes first because GetDouble may only be called on a number. NaN would
        // pass both range comparisons, so it needs the isfinite test. Both bounds are themselves
        // allowed.
        if (Open() && (!value.IsNumber() || !std::isfinite(value.GetDouble()) || value.GetDouble() < low ||
                       value.GetDouble() > high)) {
            Refuse(key, "is not a number from " + Text(low) + " to " + Text(high));
        } else if (Open()) {
            out = value.GetDouble();
        }
    }
    void Int(const char* key, int low, int high, int& out)
    {
        const Value& value = Vantric::Json::Member(object, key);
        // IsInt turns down 3.0 and numbers too large for an int, so GetInt is reached only when it
        // can answer exactly.
        if (Open() && (!value.IsInt() || value.GetInt() < low || value.GetInt() > high)) {
            Refuse(key, "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        } else if (Open()) {
            out = value.GetInt();
        }
    }
    void Bools(const char* key, bool* out, int count)
    {
        const Value& value = Vantric::Json::Member(object, key);
        if (!Open()) {
            return;
        }
        if (!value.IsArray() || value.Size() != static_cast<rapidjson::SizeType>(count)) {
            Refuse(key, "is not a list of " + std::to_string(count) + " flags");
            return;
        }
        // Flags ahead of a bad one are already stored when the refusal comes, so `out` may end up
        // half filled. Callers must drop the target after a refusal, as Read does with its local
        // copies.
        for (int i = 0; i < count; ++i) {
            if (!value[static_cast<rapidjson::SizeType>(i)].IsBool()) {
                Refuse(key, "is not a list of " + std::to_string(count) + " flags");
                return;
            }
            out[i] = value[static_cast<rapidjson::SizeType>(i)].GetBool();
        }
    }
    void Numbers(const char* key, double low, double high, float* out, int count)
    {
        const Value& value = Vantric::Json::Member(object, key);
        if (!Open()) {
            return;
        }
        // Both refusals below give the same text, whether the length or a single entry is wrong.
        const std::string why =
            "is not a list of " + std::to_string(count) + " numbers from " + Text(low) + " to " + Text(high);
        if (!value.IsArray() || value.Size() != static_cast<rapidjson::SizeType>(count)) {
            Refuse(key, why);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const Value& item = value[static_cast<rapidjson::SizeType>(i)];
            if (!item.IsNumber() || !std::isfinite(item.GetDouble()) || item.GetDouble() < low ||
                item.GetDouble() > high) {
                Refuse(key, why);
                return;
            }
            out[i] = static_cast<float>(item.GetDouble());
        }
    }
    // A list of whole numbers from `low` to `high`; null after a refusal.
    const Value* Ints(const char* key, int low, int high)
    {
        const Value& value = Vantric::Json::Member(object, key);
        if (!Open()) {
            return nullptr;
        }
        // Testing `whole` first keeps Size from being called on something that is not an array,
        // and ends the loop at the first bad entry. An empty list passes, and the length is left
        // to the caller to check.
        bool whole = value.IsArray();
        for (rapidjson::SizeType i = 0; whole && i < value.Size(); ++i) {
            whole = value[i].IsInt() && value[i].GetInt() >= low && value[i].GetInt() <= high;
        }
        if (!whole) {
            Refuse(key, "is not a list of whole numbers from " + std::to_string(low) + " to " + std::to_string(high));
            return nullptr;
        }
        // Points into the parsed document, so it is good only while that document lives.
        return &value;
    }
    // A member object, or a refusal when it is not one.
    const Value& Object(const char* key)
    {
        const Value& value = Vantric::Json::Member(object, key);
        if (Open() && !value.IsObject()) {
            Refuse(key, "is missing");
        }
        // Returned even after a refusal, so the caller can go on without a branch. Whatever the
        // nested read then objects to is dropped, since the first reason is already kept.
        return value;
    }
    // Reasons nest by being passed on as `why`: a bad timer inside the infection object ends up as
    // "Infection" "TickTimer" is not a number from 0 to 1.
    void Refuse(const std::string& key, const std::string& why)
    {
        if (Open()) {
            refusal = "\"" + key + "\" " + why;
        }
    }

private:
    // A kept reason holds at least the quoted key, so an empty text can only mean that nothing was
    // refused.
    bool Open() const { return refusal.empty(); }
    static std::string Text(double number)
    {
        // to_string writes six decimals, so 100 arrives as 100.000000. Cutting the trailing zeros
        // stops at the point and leaves "100.", then the point goes too. The zeros of the whole
        // part stay because the point shields them.
        std::string text = std::to_string(number);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    const Value& object;
    std::string refusal;
};

// Returns an empty text on success. `file` belongs to the caller, who must hold on to it while
// using any Value or Reader taken from it.
std::string ReadDocument(const std::string& text, std::shared_ptr<Vantric::JSONFile>& file)
{
    file = Vantric::ParseJSONString(text);
    if (file == nullptr || !file->Root().IsObject()) {
        return "not a JSON object";
    }
    const Value& version = Vantric::Json::Member(file->Root(), "Version");
    if (!version.IsInt()) {
        return "no format version";
    }
    // Only the exact version is accepted, older and newer ones alike are refused, and this happens
    // before any other member is looked at.
    if (version.GetInt() != formatVersion) {
        return "format version " + std::to_string(version.GetInt()) + ", this game reads " +
               std::to_string(formatVersion);
    }
    return {};
}

// Shared by Read and ReadSummary, so both hold these two values to the same limits.
void ReadSummaryOf(Reader& reader, Summary& summary)
{
    reader.Bool("HardMode", summary.hardMode);
    reader.Number("PlaySeconds", 0.0, longestPlay, summary.playSeconds);
}

// The net increase, the maximum, the spawn rate and the tuning's numbers are not written.
// ReadHealth leaves them alone, so after loading they are those the world already had.
void WriteHealth(JSONWriter::Writer& w, const PotHealth& health)
{
    w.Key("Infection");
    w.StartObject();
    WriteNumber(w, "Infection", health.infection);
    WriteNumber(w, "Rate", health.infectionRate);
    WriteNumber(w, "NextThreshold", health.nextThreshold);
    WriteNumber(w, "SpawnProgress", health.spawnProgress);
    WriteNumber(w, "TickTimer", health.tickTimer);
    WriteBools(w, "FloorsOpen", health.floorOpen.data(), PotHealth::floors);
    WriteBools(w, "InBand", health.inBand.data(), static_cast<int>(health.inBand.size()));
    Vantric::Json::WriteFloats(w, "DeathTimers", health.deathTimer.data(), PotHealth::floors);
    w.EndObject();
}

void ReadHealth(Reader& reader, const Value& object, PotHealth& health)
{
    Reader read(object);
    read.Number("Infection", 0.0, largestAmount, health.infection);
    read.Number("Rate", -largestAmount, largestAmount, health.infectionRate);
    read.Number("NextThreshold", 0.0, largestAmount, health.nextThreshold);
    read.Number("SpawnProgress", 0.0, 100.0, health.spawnProgress);
    read.Number("TickTimer", 0.0, 1.0, health.tickTimer);
    read.Bools("FloorsOpen", health.floorOpen.data(), PotHealth::floors);
    read.Bools("InBand", health.inBand.data(), static_cast<int>(health.inBand.size()));
    // No mark may last longer than a fresh one, deathMark's 30 seconds.
    read.Numbers("DeathTimers", 0.0, PotHealth::deathMark, health.deathTimer.data(), PotHealth::floors);
    // Slot 0 and floor 1 must both be open. The flags are judged only if every read above
    // succeeded, as a refused list may be half filled.
    if (read.Refusal().empty() && !(health.floorOpen[0] && health.floorOpen[1])) {
        read.Refuse("FloorsOpen", "closes the first floor");
    }
    if (!read.Refusal().empty()) {
        reader.Refuse("Infection", read.Refusal());
    }
}

void WriteObjectives(JSONWriter::Writer& w, const ObjectiveChain& chain)
{
    w.Key("Objectives");
    w.StartObject();
    WriteInt(w, "Step", chain.step);
    // The list carries no names, only this order: Farm, Hospital, Juicer, Hammock. ReadObjectives
    // unpacks it by the same positions, so a change here must be made there too.
    const bool locks[4] = {chain.lockFarm, chain.lockHospital, chain.lockJuicer, chain.lockHammock};
    WriteBools(w, "Locked", locks, 4);
    WriteInt(w, "AdjacencyCount", chain.adjacencyCount);
    WriteBool(w, "AdjacencyPending", chain.adjacencyPending);
    w.EndObject();
}

void ReadObjectives(Reader& reader, const Value& object, ObjectiveChain& chain)
{
    Reader read(object);
    // The chain has eight steps; a floor opening may jump ahead by two.
    read.Int("Step", 0, 10, chain.step);
    bool locks[4] = {true, true, true, true};
    read.Bools("Locked", locks, 4);
    chain.lockFarm = locks[0];
    chain.lockHospital = locks[1];
    chain.lockJuicer = locks[2];
    chain.lockHammock = locks[3];
    read.Int("AdjacencyCount", -1000000, 1000000, chain.adjacencyCount);
    read.Bool("AdjacencyPending", chain.adjacencyPending);
    // The inner Reader's reason would be lost with it, so it is handed to the outer one, which
    // Read asks at the end.
    if (!read.Refusal().empty()) {
        reader.Refuse("Objectives", read.Refusal());
    }
}

void WriteRooms(JSONWriter::Writer& w, const PotRooms& rooms)
{
    w.Key("Rooms");
    w.StartArray();
    // A room's place in the list stands for its key: entry 0 is room 1, entry 15 is room 16.
    // Records and places share that index. The places' node numbers are not written, as Read keeps
    // those of the world it loads into.
    for (std::size_t i = 0; i < rooms.records.size(); ++i) {
        const RoomRecord& room = rooms.records[i];
        w.StartObject();
        WriteInt(w, "Type", room.type);
        WriteInt(w, "BuildState", room.buildState);
        WriteNumber(w, "Growth", room.growth);
        WriteInt(w, "Workers", room.workers);
        WriteBool(w, "Juiced", room.juiced);
        WriteNumber(w, "Output", room.output);
        WriteInts(w, "Neighbours", room.neighbourCounts);
        WriteBools(w, "Taken", rooms.places[i].taken.data(), static_cast<int>(rooms.places[i].taken.size()));
        w.EndObject();
    }
    w.EndArray();
    WriteBool(w, "BlockersChosen", rooms.blockersChosen);
    WriteInts(w, "FairyRooms", rooms.fairyRooms);
    WriteInts(w, "RockRooms", rooms.rockRooms);
}

// Type has to be read before Workers, because the type decides how many workers fit. The checks
// that compare fields wait until each has passed its own range.
void ReadRoom(Reader& reader, const Value& object, RoomRecord& room, RoomPlaces& places)
{
    Reader read(object);
    read.Int("Type", 0, 5, room.type);
    read.Int("BuildState", RoomRecord::NotBuilt, RoomRecord::Complete, room.buildState);
    read.Number("Growth", 0.0, 1.0, room.growth);
    // An empty room keeps the record's defaults.
    room.twoWorkers = room.type < 5 ? RoomGrid::TwoWorkers(room.type) : RoomRecord{}.twoWorkers;
    // A Farm (type 1) may hold two workers, a Hammock (type 4) only one. An empty room gets the
    // limit of two from the default, but the build state checks below still refuse workers in it.
    read.Int("Workers", 0, room.twoWorkers ? 2 : 1, room.workers);
    read.Bool("Juiced", room.juiced);
    read.Number("Output", -largestAmount, largestAmount, room.output);
    const Value& neighbours = Vantric::Json::Member(object, "Neighbours");
    // Checked by hand because Reader::Ints does not fix the length. A count above 4 is refused, as
    // a room has at most four neighbours.
    if (!neighbours.IsArray() || neighbours.Size() != room.neighbourCounts.size()) {
        read.Refuse("Neighbours", "is not a list of 3 counts");
    } else {
        for (rapidjson::SizeType i = 0; i < neighbours.Size(); ++i) {
            if (!neighbours[i].IsInt() || neighbours[i].GetInt() < 0 || neighbours[i].GetInt() > 4) {
                read.Refuse("Neighbours", "is not a list of 3 counts");
                break;
            }
            room.neighbourCounts[i] = neighbours[i].GetInt();
        }
    }
    read.Bools("Taken", places.taken.data(), static_cast<int>(places.taken.size()));
    // Type 5 and NotBuilt must come together or not at all: type 5 with Growing is refused, and so
    // is a Farm with NotBuilt.
    if (read.Refusal().empty() && (room.buildState == RoomRecord::NotBuilt) != (room.type == 5)) {
        read.Refuse("Type", "does not match the build state");
    }
    // A room that is still Growing may not have workers either; only Complete allows them.
    if (read.Refusal().empty() && room.buildState != RoomRecord::Complete && room.workers > 0) {
        read.Refuse("Workers", "work in a room not built");
    }
    if (!read.Refusal().empty()) {
        reader.Refuse("Rooms", read.Refusal());
    }
}

void ReadRooms(Reader& reader, const Value& root, PotRooms& rooms)
{
    const Value& list = Vantric::Json::Member(root, "Rooms");
    // The exact length also keeps the index below within both `records` and `places`.
    if (!list.IsArray() || list.Size() != rooms.records.size()) {
        reader.Refuse("Rooms", "is not a list of " + std::to_string(rooms.records.size()) + " rooms");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        ReadRoom(reader, list[i], rooms.records[i], rooms.places[i]);
    }
    reader.Bool("BlockersChosen", rooms.blockersChosen);
    // Indexed by room key, hence one entry more than there are rooms; entry 0 stays unused. Both
    // lists share it, so room 7 among the fairy rooms and again among the rock rooms is refused.
    std::array<bool, RoomGrid::roomCount + 1> blocked{};
    for (const auto& [key, list] : {std::pair{"FairyRooms", &rooms.fairyRooms}, {"RockRooms", &rooms.rockRooms}}) {
        const Value& keys = Vantric::Json::Member(root, key);
        // `rooms` starts as a copy of the world's, so without this the blockers of the game before
        // would stay in front of the loaded ones.
        list->clear();
        if (!keys.IsArray()) {
            reader.Refuse(key, "is not a list of rooms");
            continue;
        }
        for (const Value& room : keys.GetArray()) {
            // Blockers stand below the first floor, one to a room.
            if (!room.IsInt() || room.GetInt() < 5 || room.GetInt() > RoomGrid::roomCount || blocked[room.GetInt()]) {
                reader.Refuse(key, "names a room that cannot hold it");
                break;
            }
            // Marked only after the range test has passed, which also keeps the index inside the
            // array.
            blocked[room.GetInt()] = true;
            list->push_back(room.GetInt());
        }
    }
}

// Nodes of the navigation graph are numbered well below this.
constexpr int largestNode = 100000;
// The pot is a few units across; a Frulet beyond this is not in it.
constexpr double farthest = 1000.0;

// The slot is written beside the record because the list holds only the living, so a position in
// it does not tell the slot. `alive` is not written for the same reason: being listed says it.
void WriteFrulet(JSONWriter::Writer& w, int slot, const FruletRecord& frulet)
{
    w.StartObject();
    WriteInt(w, "Slot", slot);
    w.Key("Name");
    w.String(frulet.fruletName.c_str(), static_cast<rapidjson::SizeType>(frulet.fruletName.size()));
    WriteInt(w, "ListIndex", frulet.listIndex);
    WriteInt(w, "State", frulet.state);
    WriteInt(w, "NextState", frulet.nextState);
    WriteInt(w, "Stage", frulet.infectionStage);
    WriteInt(w, "DeathCounter", frulet.deathCounter);
    WriteInt(w, "Room", frulet.room);
    WriteInt(w, "BuildType", frulet.buildType);
    WriteInt(w, "WorkKind", frulet.workKind);
    WriteInt(w, "CurrentNode", frulet.currentNode);
    WriteInt(w, "NextNode", frulet.nextNode);
    WriteInt(w, "TargetNode", frulet.targetNode);
    WriteInts(w, "Path", frulet.path);
    WriteBool(w, "Building", frulet.building);
    WriteBool(w, "InHospital", frulet.inHospital);
    WriteNumber(w, "HealProgress", frulet.healProgress);
    WriteNumber(w, "JuiceProgress", frulet.juiceProgress);
    WriteNumber(w, "BoostTimer", frulet.boostTimer);
    WriteNumber(w, "MoveSpeed", frulet.moveSpeed);
    WriteNumber(w, "Timer", frulet.timer);
    Vantric::Json::WriteFloats(w, "Position", frulet.position.data(), 3);
    WriteNumber(w, "Yaw", frulet.yaw);
    w.EndObject();
}

void WriteFrulets(JSONWriter::Writer& w, const PotFrulets& frulets)
{
    w.Key("Frulets");
    w.StartObject();
    w.Key("Names");
    w.StartArray();
    for (const std::string& name : frulets.names) {
        w.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    }
    w.EndArray();
    WriteInt(w, "NextName", frulets.nextName);
    // The order of the free slots is kept, both here and when ReadFrulets appends them again.
    WriteInts(w, "FreeSlots", frulets.freeSlots);
    w.Key("Living");
    w.StartArray();
    for (int slot : frulets.Living()) {
        WriteFrulet(w, slot, frulets.slots[static_cast<std::size_t>(slot)]);
    }
    w.EndArray();
    w.EndObject();
}

// One living Frulet into its slot; the slot's number, or -1 on a refusal.
int ReadFrulet(Reader& reader, const Value& object, PotFrulets& frulets)
{
    if (!object.IsObject()) {
        reader.Refuse("Living", "holds something that is not a Frulet");
        return -1;
    }
    Reader read(object);
    int slot = -1;
    read.Int("Slot", 0, PotFrulets::capacity - 1, slot);
    // Filled apart from the slot array and copied into it only after the last check, so a refused
    // Frulet never reaches its slot.
    FruletRecord frulet;
    frulet.alive = true;
    const Value& name = Vantric::Json::Member(object, "Name");
    if (!name.IsString()) {
        read.Refuse("Name", "is not a text");
    } else {
        frulet.fruletName = name.GetString();
    }
    read.Int("ListIndex", 0, PotFrulets::capacity - 1, frulet.listIndex);
    // The bounds are enumerators, so a state added outside them in FruletRecord would be refused
    // here until the range is widened.
    read.Int("State", FruletRecord::Idle, FruletRecord::Spawning, frulet.state);
    read.Int("NextState", FruletRecord::Idle, FruletRecord::Won, frulet.nextState);
    read.Int("Stage", 0, 3, frulet.infectionStage);
    read.Int("DeathCounter", 0, 30, frulet.deathCounter);
    read.Int("Room", 0, RoomGrid::roomCount, frulet.room);
    read.Int("BuildType", -1, RoomGrid::Hammock, frulet.buildType);
    read.Int("WorkKind", FruletRecord::noWork, RoomGrid::Hammock, frulet.workKind);
    read.Int("CurrentNode", -1, largestNode, frulet.currentNode);
    read.Int("NextNode", -1, largestNode, frulet.nextNode);
    read.Int("TargetNode", -1, largestNode, frulet.targetNode);
    // The three node fields above may be -1, but an entry of the path may not. An empty path is
    // accepted.
    if (const Value* path = read.Ints("Path", 0, largestNode)) {
        for (const Value& node : path->GetArray()) {
            frulet.path.push_back(node.GetInt());
        }
    }
    read.Bool("Building", frulet.building);
    read.Bool("InHospital", frulet.inHospital);
    read.Number("HealProgress", 0.0, largestAmount, frulet.healProgress);
    read.Number("JuiceProgress", 0.0, largestAmount, frulet.juiceProgress);
    read.Number("BoostTimer", -1.0, 3.0, frulet.boostTimer);
    read.Number("MoveSpeed", 0.0, 100.0, frulet.moveSpeed);
    read.Number("Timer", -largestAmount, largestAmount, frulet.timer);
    read.Numbers("Position", -farthest, farthest, frulet.position.data(), 3);
    read.Number("Yaw", -100.0, 100.0, frulet.yaw);
    // Room 0 means no room. It is fine in other states, but a Frulet that works or builds must
    // have one.
    const bool placed = frulet.state == FruletRecord::Work || frulet.state == FruletRecord::Build;
    if (read.Refusal().empty() && placed && frulet.room == 0) {
        read.Refuse("Room", "is none for a Frulet that works or plants");
    }
    if (!read.Refusal().empty()) {
        reader.Refuse("Frulets", read.Refusal());
        return -1;
    }
    // `slot` is in range here: it started at -1, and a "Slot" value that failed its check has
    // already led to the return above.
    frulets.slots[static_cast<std::size_t>(slot)] = frulet;
    return slot;
}

void ReadFrulets(Reader& reader, const Value& object, PotFrulets& frulets)
{
    Reader read(object);
    // Slots not named under "Living" must stay empty records, and the names and free slots are
    // appended below, so all three start out empty.
    frulets.slots.fill(FruletRecord{});
    frulets.names.clear();
    frulets.freeSlots.clear();
    const Value& names = Vantric::Json::Member(object, "Names");
    if (read.Refusal().empty() && names.IsArray()) {
        for (const Value& name : names.GetArray()) {
            if (!name.IsString()) {
                read.Refuse("Names", "is not a list of texts");
                break;
            }
            frulets.names.emplace_back(name.GetString());
        }
    } else {
        read.Refuse("Names", "is not a list of texts");
    }
    // NextName must be an index into the names just read: with 20 names it may be 0 to 19. For an
    // empty list the maximum is held at 0, as a bound of -1 would refuse even 0.
    read.Int("NextName", 0, std::max(static_cast<int>(frulets.names.size()) - 1, 0), frulets.nextName);
    // Marks free slots first and living Frulets later, so a slot cannot be listed as free twice,
    // nor be free and lived in at once.
    std::array<bool, PotFrulets::capacity> used{};
    if (const Value* free = read.Ints("FreeSlots", 0, PotFrulets::capacity - 1)) {
        for (const Value& slot : free->GetArray()) {
            if (used[static_cast<std::size_t>(slot.GetInt())]) {
                read.Refuse("FreeSlots", "names a slot twice");
                break;
            }
            used[static_cast<std::size_t>(slot.GetInt())] = true;
            frulets.freeSlots.push_back(slot.GetInt());
        }
    }
    const Value& living = Vantric::Json::Member(object, "Living");
    if (read.Refusal().empty() && !living.IsArray()) {
        read.Refuse("Living", "is not a list of Frulets");
    }
    std::array<bool, PotFrulets::capacity> listed{};
    std::vector<std::pair<int, int>> workPlaces;
    // The refusal is tested before Size, which may only be asked of an array; a "Living" of
    // another type was refused just above.
    for (rapidjson::SizeType i = 0; read.Refusal().empty() && i < living.Size(); ++i) {
        const int slot = ReadFrulet(read, living[i], frulets);
        if (slot < 0) {
            break;
        }
        const FruletRecord& frulet = frulets.slots[static_cast<std::size_t>(slot)];
        // Only working Frulets are held to this pair. Two of them in room 6 on node 40 are
        // refused, while two idle ones may share a node.
        const std::pair place{frulet.room, frulet.currentNode};
        const bool working = frulet.state == FruletRecord::Work;
        // List indices must differ and lie below the number of living, so three Frulets use
        // exactly 0, 1 and 2 in some order. A repeated slot has already overwritten the earlier
        // record by now, which does no harm because the refusal makes Read drop `frulets`.
        if (used[static_cast<std::size_t>(slot)] || frulet.listIndex >= static_cast<int>(living.Size()) ||
            listed[static_cast<std::size_t>(frulet.listIndex)] ||
            (working && std::ranges::find(workPlaces, place) != workPlaces.end())) {
            read.Refuse("Living", "holds a Frulet in two places");
            break;
        }
        used[static_cast<std::size_t>(slot)] = true;
        listed[static_cast<std::size_t>(frulet.listIndex)] = true;
        if (working) {
            workPlaces.push_back(place);
        }
    }
    if (!read.Refusal().empty()) {
        reader.Refuse("Frulets", read.Refusal());
    }
}

}  // namespace

std::string Write(const GameWorld& world)
{
    JSONWriter json;
    JSONWriter::Writer& w = *json;
    w.StartObject();
    WriteInt(w, "Version", formatVersion);
    WriteBool(w, "HardMode", world.settings.hardMode);
    WriteBool(w, "Tutorial", world.phase.tutorial);
    WriteNumber(w, "PlaySeconds", world.playSeconds);
    w.Key("Random");
    const std::string random = world.random.StateText();
    w.String(random.c_str(), static_cast<rapidjson::SizeType>(random.size()));
    WriteNumber(w, "CleaningTotal", world.economy.cleaningTotal);
    WriteNumber(w, "SpawnTotal", world.economy.spawnTotal);
    WriteNumber(w, "HospitalVal", world.economy.hospitalVal);
    WriteHealth(w, world.health);
    WriteObjectives(w, world.objectives);
    WriteRooms(w, world.rooms);
    WriteFrulets(w, world.frulets);
    // Closes the outermost object before the text is taken, so that the result is a complete
    // document.
    w.EndObject();
    return json.Text();
}

// Returns an empty text on success, else the reason for refusal. The world must already have its
// tuning and room nodes, as those parts of health and rooms are carried over from it.
std::string Read(const std::string& text, GameWorld& world)
{
    std::shared_ptr<Vantric::JSONFile> file;
    if (std::string why = ReadDocument(text, file); !why.empty()) {
        return why;
    }
    Reader reader(file->Root());
    Summary summary;
    ReadSummaryOf(reader, summary);
    bool tutorial = true;
    reader.Bool("Tutorial", tutorial);
    GameRandom random;
    const Value& randomText = Vantric::Json::Member(file->Root(), "Random");
    // The state is tried on a local source, so a text it turns down does not disturb the world's
    // own random numbers.
    if (!randomText.IsString() || !random.SetStateText(randomText.GetString())) {
        reader.Refuse("Random", "is not a random source's state");
    }
    PotEconomy economy;
    // HardMode must be read by now, since it picks the tuning file. Tuning comes before the three
    // saved amounts so that the saved ones have the last word.
    economy.Tune(Tuning::Read(Tuning::FileFor(summary.hardMode)));
    reader.Number("CleaningTotal", -largestAmount, largestAmount, economy.cleaningTotal);
    reader.Number("SpawnTotal", -largestAmount, largestAmount, economy.spawnTotal);
    reader.Number("HospitalVal", 0.0, largestAmount, economy.hospitalVal);
    PotHealth health = world.health;
    ReadHealth(reader, reader.Object("Infection"), health);
    // Starts from the defaults, unlike health and rooms, which start from the world's own.
    ObjectiveChain objectives;
    ReadObjectives(reader, reader.Object("Objectives"), objectives);
    PotRooms rooms = world.rooms;
    ReadRooms(reader, file->Root(), rooms);
    PotFrulets frulets;
    ReadFrulets(reader, reader.Object("Frulets"), frulets);
    // The one gate for all reads above. Nothing before it may write to `world`, and nothing after
    // it can be refused, so a load happens wholly or not at all.
    if (!reader.Refusal().empty()) {
        return reader.Refusal();
    }
    // Settings and phase each hold their own difficulty and tutorial flag, so both must be set or
    // they would disagree.
    world.settings.hardMode = summary.hardMode;
    world.phase.hardMode = summary.hardMode;
    world.settings.tutorial = tutorial;
    world.phase.tutorial = tutorial;
    world.playSeconds = static_cast<float>(summary.playSeconds);
    world.random = random;
    world.economy = economy;
    world.health = health;
    world.objectives = objectives;
    world.rooms = rooms;
    world.frulets = frulets;
    return {};
}

// Checks only the version, the difficulty and the play time, so a text accepted here can still be
// refused by Read.
std::string ReadSummary(const std::string& text, Summary& summary)
{
    std::shared_ptr<Vantric::JSONFile> file;
    if (std::string why = ReadDocument(text, file); !why.empty()) {
        return why;
    }
    Reader reader(file->Root());
    Summary read;
    ReadSummaryOf(reader, read);
    // The caller's summary is touched only when both values passed; after a refusal it keeps what
    // it held.
    if (reader.Refusal().empty()) {
        summary = read;
    }
    return reader.Refusal();
}

}  // namespace WorldSave
