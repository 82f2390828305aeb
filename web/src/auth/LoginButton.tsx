import { LogIn } from "lucide-react";
import { Button } from "../ui/Button";
import { cn } from "../ui/cn";
import { useNavDockStore } from "./navDockStore";

export function LoginButton({ onClick }: { onClick(): void }) {
  const docked = useNavDockStore((state) => state.navDocked);
  return (
    <Button
      data-testid="login-button"
      title="Anmelden"
      onClick={onClick}
      className={cn("fixed top-4 right-4 z-40 shadow-md", docked && "min-h-10 px-3")}
    >
      <LogIn aria-hidden="true" className="size-5" />
      {!docked && "Anmelden"}
    </Button>
  );
}
