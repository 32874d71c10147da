#pragma once
// A book of full-screen pages (credits, how to play) with next and previous
// buttons. The page pictures are "<prefix><n>.dds" in the game texture folder.

#include <memory>
#include <string>

#include "scene/Entity.h"
#include "script/Script.h"

class PageManager : public Vantric::Script {
public:
    struct Book {
        const char* prefix;  // page file prefix and picture entity prefix
        int pageCount;
        const char* nextButton;  // entity names
        const char* prevButton;
        const char* nextEvent;  // button event ids
        const char* prevEvent;
    };

    explicit PageManager(const Book& book) : Script(false), book(book) {}

    void Init() override;
    void Exit() override { Close(); }
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;

    void Open();
    void Close();
    // The next and previous buttons' events; only while open.
    void Next();
    void Previous();

    const Book book;
    int page = 1;
    bool open = false;

private:
    void ShowPage();
    void PlayPaper();

    std::shared_ptr<Vantric::Entity> picture, nextButton, prevButton;
};

class CreditsManager : public PageManager {
public:
    CreditsManager() : PageManager({"Credits", 2, "CreditsNext", "CreditsPrev", "CreditsNext", "CreditsPrev"}) {}
};

class HowToPlayManager : public PageManager {
public:
    HowToPlayManager() : PageManager({"HTP", 8, "NextButton", "PrevButton", "HTP_Next", "HTP_Prev"}) {}
};
