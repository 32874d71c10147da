/*
 * Shows a book of numbered pages on one picture entity and keeps the two turn buttons in step with
 * the page. Open starts at page one; Next and Previous then move `page`, put up its picture and
 * play the paper sound, and do nothing at either end of the book. Button events count only while
 * `open` is set.
 */
#include "menus/PageManager.h"

#include "audio/AudioSource.h"
#include "utility/UiControls.h"
#include "ui/Button.h"
#include "utility/AudioGroups.h"

using namespace UiControls;

namespace {}  // namespace

void PageManager::Init()
{
    picture = Find(std::string(book.prefix) + "1");
    nextButton = Find(book.nextButton);
    prevButton = Find(book.prevButton);
    Close();
}

void PageManager::Open()
{
    page = 1;
    ShowPage();
    ShowPicture(picture, true);
    open = true;
    SetButtonActive(nextButton, true);
    ResetButton(prevButton);
}

void PageManager::Close()
{
    open = false;
    SetButtonActive(nextButton, false);
    SetButtonActive(prevButton, false);
    ShowPicture(picture, false);
    page = 1;
}

void PageManager::OnButton(std::shared_ptr<Vantric::Entity> button)
{
    const auto* pressed = button ? button->GetComponent<Vantric::Button>() : nullptr;
    if (!open || pressed == nullptr) {
        return;
    }
    if (pressed->eventId == book.nextEvent) {
        Next();
    } else if (pressed->eventId == book.prevEvent) {
        Previous();
    }
}

void PageManager::Next()
{
    if (page >= book.pageCount) {
        return;
    }
    // The first and last page are tested separately, since one turn can meet both: in the two-page
    // credits, going from 1 to 2 switches the previous button on and the next button off.
    if (page == 1) {
        SetButtonActive(prevButton, true);
    }
    ++page;
    ShowPage();
    if (page == book.pageCount) {
        SetButtonActive(nextButton, false);
    }
    PlayPaper();
}

void PageManager::Previous()
{
    if (page <= 1) {
        return;
    }
    if (page == book.pageCount) {
        SetButtonActive(nextButton, true);
    }
    --page;
    ShowPage();
    if (page == 1) {
        SetButtonActive(prevButton, false);
    }
    PlayPaper();
}

void PageManager::ShowPage() { SetPicture(picture, std::string(book.prefix) + std::to_string(page) + ".dds"); }

void PageManager::PlayPaper()
{
    if (auto* source = owner->GetComponent<Vantric::AudioSource>()) {
        source->PlayOnce("paper.ogg", AudioGroups::uiEffects, false, glm::vec3(0.0f), 1.0f, 1.0f);
    }
}
