/*
 * Shares SQLite's single authorizer, progress and trace slots among several rules per connection.
 * The first request for a connection makes its owner and ties it to a registered SQL function,
 * whose destructor runs when the connection closes. Adding, dropping or re-masking a rule edits
 * the owner's list and then sets the affected slot again, so the engine always holds what the list
 * calls for. The mutex guards the map of owners; an owner's rules rely on the connection being
 * used by one thread at a time.
 */
#include "platform/db/files/EngineHooks.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace db {

namespace {

// The owners by connection. Looked up only when a rule registers; the engine calls the hooks with the owner or the
// rule itself as their context.
std::mutex g_mutex;
std::unordered_map<sqlite3 *, std::shared_ptr<EngineHooks>> &owners()
{
    static std::unordered_map<sqlite3 *, std::shared_ptr<EngineHooks>> map;
    return map;
}

// The owner's life ends with the connection's: the engine drops a connection's functions when it closes, and this
// one exists for that alone (it refuses to be called).
constexpr char kLifeFunction[] = "vr_engine_hooks";

void refuseCall(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_error(context, "not a function", -1);
}

} // namespace

EngineHooks &EngineHooks::of(sqlite3 *db)
{
    {
        const std::lock_guard lock(g_mutex);
        const auto it = owners().find(db);
        if (it != owners().end())
            return *it->second;
    }
    // A connection is used by one thread at a time: no other registers on it meanwhile. The function's destructor
    // (called when the connection closes, or at once when the engine refuses the function) tells the owner.
    auto owner = std::make_shared<EngineHooks>(db);
    {
        // The owner goes into the map before the function is made: if the engine refuses the
        // function it runs the destructor at once, and forget then finds this entry and takes it
        // out, so the throw below leaves nothing behind.
        const std::lock_guard lock(g_mutex);
        owners()[db] = owner;
    }
    if (sqlite3_create_function_v2(db, kLifeFunction, 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, owner.get(), &refuseCall,
                                   nullptr, nullptr, &EngineHooks::forget)
        != SQLITE_OK)
        throw std::runtime_error("cannot keep the engine's hooks of a connection");
    return *owner;
}

void EngineHooks::forget(void *owner)
{
    auto *hooks = static_cast<EngineHooks *>(owner);
    const std::lock_guard lock(g_mutex);
    // The look-up comes before m_db is cleared, since m_db is the key. The erase comes last, as it
    // may destroy the owner.
    const auto it = owners().find(hooks->m_db);
    hooks->m_db = nullptr;
    hooks->m_rules.clear();
    if (it != owners().end() && it->second.get() == hooks)
        owners().erase(it); // the last reference but those of registrations still held
}

EngineHooks::Registration &EngineHooks::Registration::operator=(Registration &&other) noexcept
{
    // Without this test, assigning a registration to itself would remove its own rule.
    if (this != &other) {
        if (m_owner)
            m_owner->remove(m_id);
        m_owner = std::move(other.m_owner);
        m_id = other.m_id;
    }
    return *this;
}

EngineHooks::Registration::~Registration()
{
    if (m_owner)
        m_owner->remove(m_id);
}

void EngineHooks::Registration::setTraceMask(unsigned mask)
{
    if (m_owner)
        m_owner->setMask(m_id, mask);
}

void EngineHooks::keepAuthorizer(Authorizer rule, void *context)
{
    // The id is handed to nobody, so the rule stays until forget clears the list.
    Rule kept{m_nextId++, Slot::Authorizer};
    kept.authorize = rule;
    kept.context = context;
    m_rules.push_back(kept);
    install(Slot::Authorizer);
}

EngineHooks::Registration EngineHooks::authorizer(Authorizer rule, void *context)
{
    Rule added{0, Slot::Authorizer};
    added.authorize = rule;
    added.context = context;
    return add(added);
}

EngineHooks::Registration EngineHooks::progress(int steps, Progress rule, void *context)
{
    Rule added{0, Slot::Progress};
    added.onProgress = rule;
    added.context = context;
    // SQLite takes a step count below 1 as switching the handler off, so 0 or a negative count
    // becomes 1.
    added.steps = std::max(1, steps);
    return add(added);
}

EngineHooks::Registration EngineHooks::trace(unsigned mask, Trace rule, void *context)
{
    Rule added{0, Slot::Trace};
    added.onTrace = rule;
    added.context = context;
    added.mask = mask;
    return add(added);
}

EngineHooks::Registration EngineHooks::add(Rule rule)
{
    rule.id = m_nextId++;
    m_rules.push_back(rule);
    install(rule.slot);
    // The registration shares ownership, so the owner outlives the connection while one is held;
    // remove then sees a null m_db and does nothing.
    return Registration(shared_from_this(), rule.id);
}

std::vector<EngineHooks::Rule>::iterator EngineHooks::ruleOf(std::uint64_t id)
{
    return std::find_if(m_rules.begin(), m_rules.end(), [id](const Rule &rule) { return rule.id == id; });
}

void EngineHooks::remove(std::uint64_t id)
{
    if (!m_db)
        return;
    const auto it = ruleOf(id);
    if (it == m_rules.end())
        return;
    // Copied first, because the erase invalidates the iterator.
    const Slot slot = it->slot;
    m_rules.erase(it);
    install(slot);
}

void EngineHooks::setMask(std::uint64_t id, unsigned mask)
{
    if (!m_db)
        return;
    const auto it = ruleOf(id);
    if (it == m_rules.end() || it->slot != Slot::Trace || it->mask == mask)
        return;
    it->mask = mask;
    install(Slot::Trace);
}

void EngineHooks::install(Slot slot)
{
    const Rule *only = nullptr;
    int count = 0;
    int steps = 0;
    unsigned mask = 0;
    for (const Rule &rule : m_rules) {
        if (rule.slot != slot)
            continue;
        only = &rule;
        ++count;
        // The first rule sets the minimum; starting from 0 would keep it at 0. Rules asking for
        // 1000 and 200 steps give 200.
        steps = count == 1 ? rule.steps : std::min(steps, rule.steps);
        mask |= rule.mask;
    }
    switch (slot) {
    case Slot::Authorizer:
        if (count <= 1)
            sqlite3_set_authorizer(m_db, only ? only->authorize : nullptr, only ? only->context : nullptr);
        else
            sqlite3_set_authorizer(m_db, &EngineHooks::authorizeAll, this);
        break;
    case Slot::Progress:
        if (count <= 1)
            sqlite3_progress_handler(m_db, only ? only->steps : 0, only ? only->onProgress : nullptr,
                                     only ? only->context : nullptr);
        else
            sqlite3_progress_handler(m_db, steps, &EngineHooks::progressAll, this);
        break;
    case Slot::Trace:
        if (count <= 1)
            sqlite3_trace_v2(m_db, only ? only->mask : 0, only ? only->onTrace : nullptr,
                             only ? only->context : nullptr);
        else
            sqlite3_trace_v2(m_db, mask, &EngineHooks::traceAll, this);
        break;
    }
}

int EngineHooks::authorizeAll(void *self, int action, const char *first, const char *second, const char *schema,
                              const char *inside)
{
    const auto &rules = static_cast<EngineHooks *>(self)->m_rules;
    // New rules are appended, so walking backwards asks the newest first. A denial or
    // SQLITE_IGNORE ends the walk, and older rules are not asked.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        if (it->slot != Slot::Authorizer)
            continue;
        const int answer = it->authorize(it->context, action, first, second, schema, inside);
        if (answer != SQLITE_OK)
            return answer;
    }
    return SQLITE_OK;
}

int EngineHooks::progressAll(void *self)
{
    int stop = 0;
    // No early exit: each progress rule is called even after one has asked to stop. A rule that
    // asked for more steps is called at the shared, smaller interval. A rule must not add or drop
    // registrations here, as that would change the list under the loop.
    for (const Rule &rule : static_cast<EngineHooks *>(self)->m_rules)
        if (rule.slot == Slot::Progress && rule.onProgress(rule.context) != 0)
            stop = 1;
    return stop;
}

int EngineHooks::traceAll(unsigned type, void *self, void *first, void *second)
{
    // The engine was given the union of the masks, so each rule's own mask is tested again: with
    // masks 1 and 2 the engine reports both events, and each rule gets just its own.
    for (const Rule &rule : static_cast<EngineHooks *>(self)->m_rules)
        if (rule.slot == Slot::Trace && (rule.mask & type) != 0)
            rule.onTrace(type, rule.context, first, second);
    return 0;
}

} // namespace db
