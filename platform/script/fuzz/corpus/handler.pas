if ImageItem.CopyFile (TargetFile, True, False, True, False) then
  HandlerResult := hrHandled
else
  HandlerResult := hrDoDefault;
