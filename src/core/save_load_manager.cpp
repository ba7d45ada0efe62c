/*
 * Forwards typed reads and writes by key to the preference store of the component's world and
 * keeps no copy of a value. Awake publishes the object as the static instance and OnDestroy
 * withdraws it.
 */
#include "core/save_load_manager.h"

#include "engine/prefs.h"
#include "engine/world.h"

namespace game {

SaveLoadManager* SaveLoadManager::instance = nullptr;

void SaveLoadManager::Awake() { instance = this; }

void SaveLoadManager::OnDestroy() {
  // If a second manager has since taken the pointer, the end of the first leaves it alone.
  if (instance == this) instance = nullptr;
}

// A bool argument promotes to int and lands here, so true is stored as 1.
void SaveLoadManager::Save(const std::string& key, int value) { world().prefs()->SetInt(key, value); }

void SaveLoadManager::Save(const std::string& key, const std::string& value) { world().prefs()->SetString(key, value); }

void SaveLoadManager::Save(const std::string& key, float value) { world().prefs()->SetFloat(key, value); }

int SaveLoadManager::LoadInt(const std::string& key, int defaultValue) const {
  return world().prefs()->GetInt(key, defaultValue);
}

float SaveLoadManager::LoadFloat(const std::string& key, float defaultValue) const {
  return world().prefs()->GetFloat(key, defaultValue);
}

std::string SaveLoadManager::LoadString(const std::string& key, const std::string& defaultValue) const {
  return world().prefs()->GetString(key, defaultValue);
}

void SaveLoadManager::Delete(const std::string& key) { world().prefs()->DeleteKey(key); }

bool SaveLoadManager::HasKey(const std::string& key) const { return world().prefs()->HasKey(key); }

}  // namespace game
