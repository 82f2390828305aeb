import { LogIn } from "lucide-react";
import { Button } from "../ui/Button";
import { cn } from "../ui/cn";
import { FRAME_PILL, FrameBarItem } from "../ui/PageFrame";
import { useNavDockStore } from "./navDockStore";

export function LoginButton({ onClick }: { onClick(): void }) {
  const docked = useNavDockStore((state) => state.navDocked);
  return (
    <FrameBarItem>
      <div className={FRAME_PILL}>
        <Button data-testid="login-button" title="Anmelden" onClick={onClick} className={cn("min-h-11", docked && "px-3")}>
          <LogIn aria-hidden="true" className="size-5" />
          {!docked && "Anmelden"}
        </Button>
      </div>
    </FrameBarItem>
  );
}
