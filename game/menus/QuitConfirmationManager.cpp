#include "menus/QuitConfirmationManager.h"

#include "menus/UiControls.h"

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
    ShowPicture(quit ? reallyQuit : reallyRestart, true);
    ShowPicture(texture, warnOfLoss);
    ShowPicture(texture2, warnOfLoss);
    open = true;
    SetButtonActive(yesButton, true);
    SetButtonActive(noButton, true);
}

void QuitConfirmationManager::Close()
{
    open = false;
    SetButtonActive(yesButton, false);
    SetButtonActive(noButton, false);
    for (const auto& picture : {background, reallyQuit, reallyRestart, texture, texture2}) {
        ShowPicture(picture, false);
    }
}
