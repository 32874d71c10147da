/*
 * Puts up a card with a Yes and a No button under a quit picture, a restart picture or a question
 * in words. Ask builds on Open and swaps the picture for text, and Close takes everything down
 * again. The answer is not handled here; `open` tells other scripts that the question is up.
 */
#include "menus/QuitConfirmationManager.h"

#include "utility/UiControls.h"
#include "scene/Transform.h"

using namespace UiControls;

void QuitConfirmationManager::Init()
{
    background = Find("Exit Background");
    reallyQuit = Find("Really Quit");
    reallyRestart = Find("Really Restart");
    texture = Find("QuitTexture");
    texture2 = Find("QuitTexture2");
    yesButton = Find("Yes Button");
    noButton = Find("No Button");
    questionText = Find("Question Text");
    Close();
}

void QuitConfirmationManager::OnPause()
{
    ResetButton(yesButton);
    ResetButton(noButton);
}

void QuitConfirmationManager::Open(bool quit, bool warnOfLoss)
{
    ShowPicture(background, true);
    // The other picture is not hidden here, so changing from one question to the other needs Close
    // in between.
    ShowPicture(quit ? reallyQuit : reallyRestart, true);
    ShowPicture(texture, warnOfLoss);
    ShowPicture(texture2, warnOfLoss);
    open = true;
    SetButtonActive(yesButton, true);
    SetButtonActive(noButton, true);
}

void QuitConfirmationManager::Ask(const std::string& question)
{
    Open(true, false);
    ShowPicture(reallyQuit, false);
    SetText(questionText, question);
    ShowText(questionText, true);
    const auto* card = background ? background->GetComponent<Vantric::Transform>() : nullptr;
    CentreText(questionText, card != nullptr ? card->position.x : 0.0f);
}

void QuitConfirmationManager::Close()
{
    open = false;
    SetButtonActive(yesButton, false);
    SetButtonActive(noButton, false);
    ShowText(questionText, false);
    for (const auto& picture : {background, reallyQuit, reallyRestart, texture, texture2}) {
        ShowPicture(picture, false);
    }
}
