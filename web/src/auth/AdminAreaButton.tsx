import { UserCog } from "lucide-react";
import { useNavigate } from "react-router";
import { Button } from "../ui/Button";

/** The way into the parent area, beside the account's name in the frame's bar. */
export function AdminAreaButton({ className }: { className?: string }) {
  const navigate = useNavigate();
  return (
    <Button
      variant="secondary"
      data-testid="account-admin-button"
      title="Adminbereich"
      aria-label="Adminbereich öffnen"
      onClick={() => navigate("/parents")}
      className={className}
    >
      <UserCog aria-hidden="true" className="size-5" />
    </Button>
  );
}
