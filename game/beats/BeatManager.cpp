#include "game/beats/BeatManager.h"

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatTemplate.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"

void DispatchBeatContacts() {
    PhysicsWorld* physics = GetPhysicsWorld();
    if (physics == nullptr) return;
    // A handler may add records; each is copied before its calls. The done
    // flag is tested before every call, so a handler that deals with the
    // beat stops the calls after it.
    for (int i = 0; i < physics->contacts.Num(); ++i) {
        ContactRecord record = physics->contacts[i];
        BeatInstance* instance = record.instance;
        if (instance->GetBody() == nullptr) continue;
        int player = record.player->GetIndex();
        if (!instance->IsDone() && record.code == kContactCodeBody) record.beatTemplate->OnBlock(instance, player);
        if (!instance->IsDone() && record.code == kContactCodeKick) record.beatTemplate->OnKick(instance, player);
        if (!instance->IsDone()) record.beatTemplate->OnContact(instance, player);
    }
    physics->contacts.Empty();
    for (int i = 0; i < physics->hits.Num(); ++i) {
        ContactRecord record = physics->hits[i];
        if (!record.instance->IsDone()) record.beatTemplate->OnHit(record.instance, record.player->GetIndex());
    }
    physics->hits.Empty();
}

void CreateBeatManagers() {}

void DestroyBeatManagers() {}
